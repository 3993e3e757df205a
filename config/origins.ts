import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

/** Origins of the outside services; the host's content security policy reads the same file. */
export interface Origins {
  quranApiBase: string;
  wordAudioBase: string;
  mushafFontBase: string;
  audioCdnDomain: string;
  contentCdnDomain: string;
  webFontCssHost: string;
  webFontFileHost: string;
}

/** The build's origins: config/origins.json, each member overridable by MIRAQ_<NAME> at build time. */
export function origins(): Origins {
  const file = fileURLToPath(new URL('./origins.json', import.meta.url));
  const base = JSON.parse(readFileSync(file, 'utf8')) as Origins;
  const out = { ...base };
  for (const name of Object.keys(base) as (keyof Origins)[]) {
    const env = process.env[`MIRAQ_${name.replace(/[A-Z]/g, (c) => `_${c}`).toUpperCase()}`];
    if (env) out[name] = env;
  }
  return out;
}
