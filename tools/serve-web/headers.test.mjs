import { describe, expect, it } from 'vitest';
import { readFileSync } from 'node:fs';
import { headersFor, parseHeadersFile } from './headers.mjs';

const security = {
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'strict-origin-when-cross-origin',
  'X-Frame-Options': 'DENY',
  'Permissions-Policy': 'camera=(), microphone=(), geolocation=(self)',
};

describe('hosting headers of ui/_headers', () => {
  const rules = parseHeadersFile(readFileSync('ui/_headers', 'utf8'));

  it.each([
    ['/', {}],
    ['/quran', {}],
    ['/assets/index-abc.js', { 'Cache-Control': 'public, max-age=31536000, immutable' }],
    ['/sw.js', { 'Cache-Control': 'public, max-age=0, must-revalidate' }],
    ['/manifest.webmanifest', { 'Cache-Control': 'public, max-age=86400' }],
    ['/data/quran-full.json.gz', {}],
    ['/assets', {}],
  ])('%s', (path, extra) => {
    expect(headersFor(rules, path)).toEqual({ ...security, ...extra });
  });

  it('rejects a header line outside a path block', () => {
    expect(() => parseHeadersFile('  X-Frame-Options: DENY\n')).toThrow(/line 1/);
    expect(() => parseHeadersFile('/a\n  no colon here\n')).toThrow(/line 2/);
  });
});
