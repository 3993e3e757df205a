// Lays out the files a Linux desktop needs to list and show Miraq under a root folder:
//   usr/share/applications/com.miraq.quran.desktop
//   usr/share/metainfo/com.miraq.quran.metainfo.xml
//   usr/share/icons/hicolor/<n>x<n>/apps/com.miraq.quran.png and scalable/apps/com.miraq.quran.svg
// The icons are rendered from the site's SVG icon (itself drawn from the brand mark at build time);
// Arabic texts come from the interface's string table, screenshots from the README.
//   node tools/linux-desktop/stage.mjs --site build/site --root <folder>
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = resolve(here, '../..');
export const appId = 'com.miraq.quran';
export const iconSizes = [16, 22, 24, 32, 48, 64, 128, 256, 512];

/** The Arabic table's values by key, read from the string table's source. */
export function arabicStrings(source = readFileSync(join(repoRoot, 'ui/i18n/strings.ts'), 'utf8')) {
  const start = source.indexOf('export const ar');
  if (start < 0) throw new Error('the Arabic string table was not found');
  const end = source.indexOf('\n};', start);
  const table = {};
  for (const m of source.slice(start, end).matchAll(/^\s+(\w+): '((?:[^'\\]|\\.)*)',?$/gm)) table[m[1]] = m[2];
  return table;
}

/** The README's pictures, in order, as { path, caption }. */
export function readmeScreenshots(readme = readFileSync(join(repoRoot, 'README.md'), 'utf8')) {
  return [...readme.matchAll(/!\[([^\]]+)\]\((docs\/screenshots\/[\w.-]+\.png)\)/g)].map((m) => ({ caption: m[1], path: m[2] }));
}

const xml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** Fills {{ar:key}} and {{name}} from the tables; an unknown name is an error, not an empty text. */
export function fill(template, values, ar, escape = (s) => s) {
  return template.replace(/\{\{(ar:)?(\w+)\}\}/g, (_, isAr, name) => {
    const v = isAr ? ar[name] : values[name];
    if (v === undefined) throw new Error(`no value for {{${isAr ?? ''}${name}}}`);
    return isAr ? escape(v) : v;
  });
}

export function desktopEntry(ar = arabicStrings()) {
  return fill(readFileSync(join(here, `${appId}.desktop.in`), 'utf8'), {}, ar);
}

export function metainfo(ar = arabicStrings(), shots = readmeScreenshots()) {
  const project = JSON.parse(readFileSync(join(here, 'project.json'), 'utf8'));
  const screenshots = shots
    .map(
      (s, i) =>
        `    <screenshot${i === 0 ? ' type="default"' : ''}>\n` +
        `      <caption>${xml(s.caption)}</caption>\n` +
        `      <image>${xml(new URL(s.path, project.projectUrl).href)}</image>\n` +
        '    </screenshot>',
    )
    .join('\n');
  return fill(
    readFileSync(join(here, `${appId}.metainfo.xml.in`), 'utf8'),
    { projectUrl: xml(project.projectUrl), projectLicence: xml(project.projectLicence), screenshots },
    ar,
    xml,
  );
}

function renderPng(svg, size) {
  return execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png'], {
    input: svg,
    maxBuffer: 16 * 1024 * 1024,
  });
}

export function stage(siteDir, root) {
  const svg = readFileSync(join(siteDir, 'favicon.svg'));
  const put = (path, data) => {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), data);
  };
  put(`usr/share/applications/${appId}.desktop`, desktopEntry());
  put(`usr/share/metainfo/${appId}.metainfo.xml`, metainfo());
  const icons = 'usr/share/icons/hicolor';
  put(`${icons}/scalable/apps/${appId}.svg`, svg);
  for (const n of iconSizes) put(`${icons}/${n}x${n}/apps/${appId}.png`, renderPng(svg, n));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values } = parseArgs({ options: { site: { type: 'string' }, root: { type: 'string' } } });
  if (!values.site || !values.root) {
    console.error('usage: node tools/linux-desktop/stage.mjs --site <built site> --root <folder>');
    process.exit(2);
  }
  stage(resolve(values.site), resolve(values.root));
}
