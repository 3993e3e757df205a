// @vitest-environment node
/* global structuredClone */
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { afterAll, describe, expect, it } from 'vitest';
import { buildDataFiles } from './build.mjs';
import { checkContent } from './checks.mjs';
import { readFromPackages } from './packageSource.mjs';
import { DATA_FILE_NAMES } from './writeFiles.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'miraq-quran-data-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

// Each forced run builds and compresses the whole text: seconds alone, far more on a busy machine.
const FULL_BUILD = { timeout: 120_000 };

describe('quran-data build', () => {
  it('writes the same bytes on every run, gzip header without a time stamp', FULL_BUILD, async () => {
    const [a, b] = [join(scratch, 'a'), join(scratch, 'b')];
    expect((await buildDataFiles({ outDir: a, force: true })).written).toBe(true);
    expect((await buildDataFiles({ outDir: b, force: true })).written).toBe(true);
    for (const name of DATA_FILE_NAMES) {
      expect(readFileSync(join(a, name)).equals(readFileSync(join(b, name))), name).toBe(true);
    }
    const gz = readFileSync(join(a, 'quran-full.json.gz'));
    expect([...gz.subarray(0, 3)]).toEqual([0x1f, 0x8b, 8]);
    expect(gz.readUInt32LE(4)).toBe(0);
    expect(gunzipSync(gz).toString('utf8').startsWith('{"1":[{"id":1,"verse_number":1,')).toBe(true);
  });

  it('skips a run whose inputs are unchanged and redoes it when the stamp does not match', FULL_BUILD, async () => {
    const dir = join(scratch, 'a');
    expect((await buildDataFiles({ outDir: dir })).written).toBe(false);
    writeFileSync(join(dir, '.inputs-sha256'), 'stale\n');
    expect((await buildDataFiles({ outDir: dir })).written).toBe(true);
    expect((await buildDataFiles({ outDir: dir })).written).toBe(false);
  });

  it('refuses to write records that break the rules, naming the fault', async () => {
    const content = await readFromPackages();
    expect(() => checkContent(content)).not.toThrow();
    const broken = [
      { fault: 'chapter 1 has 6 of 7 verses', mutate: (c) => c.quran['1'].pop() },
      { fault: 'verse 2:2 is out of order', mutate: (c) => (c.quran['2'][1].verse_number = 3) },
      {
        fault: 'verse 1:1 does not end with exactly one end marker',
        mutate: (c) => (c.quran['1'][0].words[0].char_type_name = 'end'),
      },
      { fault: 'word id 1 is used twice', mutate: (c) => (c.quran['1'][1].words[0].id = 1) },
      {
        fault: 'chapter 3 differs between the lists beyond its title',
        mutate: (c) => (c.chaptersAr[2].name_simple = 'x'),
      },
    ];
    for (const { fault, mutate } of broken) {
      const copy = structuredClone(content);
      mutate(copy);
      expect(() => checkContent(copy)).toThrow(`quran-data: ${fault}`);
    }
  });
});
