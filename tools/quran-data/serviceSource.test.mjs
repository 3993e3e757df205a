// @vitest-environment node
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildDataFiles, DEFAULT_OUT_DIR } from './build.mjs';
import { readFromService } from './serviceSource.mjs';
import { startFakeService } from '../../tests/fake-service/server.mjs';

// The fake answers from the package-built files, so those must exist first.
const hasBuiltIn = existsSync(join(DEFAULT_OUT_DIR, 'quran-full.json.gz'));
const scratch = mkdtempSync(join(tmpdir(), 'miraq-from-service-'));

describe.runIf(hasBuiltIn)('quran-data --from-service', () => {
  let fake;
  beforeAll(async () => {
    fake = await startFakeService();
  });
  afterAll(async () => {
    await fake?.close();
    rmSync(scratch, { recursive: true, force: true });
  });

  // A whole build from 114 answers: seconds alone, far more on a busy machine.
  it('writes valid built-in files from the service, with its glyph codes and translation 85', { timeout: 120_000 }, async () => {
    fake.clearRequests();
    const outDir = join(scratch, 'out');
    expect((await buildDataFiles({ outDir, fromService: fake.url })).written).toBe(true);
    const read = (dir) => JSON.parse(gunzipSync(readFileSync(join(dir, 'quran-full.json.gz'))).toString('utf8'));
    const made = read(outDir);
    const packaged = read(DEFAULT_OUT_DIR);
    for (const id of ['1', '2', '114']) {
      expect(made[id].map((v) => v.text_uthmani)).toEqual(packaged[id].map((v) => v.text_uthmani));
    }
    const verse = made['2'][254];
    expect(Object.keys(verse)).toEqual([
      'id',
      'verse_number',
      'verse_key',
      'page_number',
      'juz_number',
      'hizb_number',
      'sajdah_number',
      'text_uthmani',
      'text_indopak',
      'words',
      'translations',
    ]);
    expect(verse.translations.map((t) => t.resource_id)).toEqual([85]);
    expect(Object.keys(verse.words[0])).toEqual([
      'id',
      'position',
      'char_type_name',
      'text_uthmani',
      'text_indopak',
      'code_v2',
      'v2_page',
      'translation',
      'transliteration',
    ]);
    expect(verse.words.at(-1)).toMatchObject({ char_type_name: 'end', text_uthmani: '٢٥٥' });
    // Every verse-by-chapter request asked for the whole chapter with the data tool's query.
    const asked = fake.requests.filter((r) => r.path.startsWith('/api/v4/verses/by_chapter/'));
    expect(asked).toHaveLength(114);
    expect(asked[0].search).toBe(
      '?language=en&words=true&word_fields=text_uthmani%2Ctext_indopak%2Ccode_v2%2Cv2_page' +
        '&fields=text_uthmani%2Ctext_indopak%2Cpage_number%2Cjuz_number%2Chizb_number%2Csajdah_number' +
        '&translations=85&per_page=300',
    );
    expect(JSON.parse(readFileSync(join(outDir, 'chapters-ar.json'), 'utf8'))).toHaveLength(114);
  });

  it('follows later pages when the service clamps per_page', { timeout: 120_000 }, async () => {
    fake.setOption('perPageLimit', 50);
    try {
      const { quran } = await readFromService(fake.url);
      expect(quran['2']).toHaveLength(286);
      expect(quran['2'].map((v) => v.verse_number)).toEqual(Array.from({ length: 286 }, (_, i) => i + 1));
    } finally {
      fake.setOption('perPageLimit', null);
    }
  });

  it('fails naming the request when the service fails, and writes nothing', async () => {
    fake.setFault('/api/v4/verses/by_chapter/7', { status: 500 });
    try {
      const outDir = join(scratch, 'failed');
      await expect(buildDataFiles({ outDir, fromService: fake.url })).rejects.toThrow(/GET .*\/verses\/by_chapter\/7\?.* failed \(500\)/);
      expect(existsSync(join(outDir, 'quran-full.json.gz'))).toBe(false);
    } finally {
      fake.clearFaults();
    }
  });
});
