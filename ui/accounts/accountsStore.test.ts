// Which stored copy of the accounts document the app starts from, in the app (a fake host
// bridge over an in-memory folder) and what it writes back before the user does anything.
import { afterEach, describe, expect, it } from 'vitest';
import { saveAppJson } from '../storage/storage';
import { installFakeBridge } from '../storage/testing/fakeBridge';
import { addProfile, freshDocument } from './accountsDocument';
import { loadAccounts, saveAccounts } from './accountsStore';

const now = new Date(2026, 11, 20, 10, 30);
const older = freshDocument('On disk', now);
const newer = addProfile(older, 'Lost', now);

afterEach(() => {
  delete window.miraqNative;
  localStorage.clear();
});

/** A host whose folder is a map; `failSaves` makes every save fail with the host's text. */
function host(files: Record<string, string>, { failSaves = '', failLoads = '' } = {}) {
  return installFakeBridge({
    load_app_json: (args) => {
      if (failLoads) throw failLoads;
      return files[String(args.key)] ?? null;
    },
    save_app_json: (args) => {
      if (failSaves) throw failSaves;
      files[String(args.key)] = String(args.content);
      return null;
    },
  });
}

const names = (doc: { profiles: { name: string }[] }) => doc.profiles.map((p) => p.name);

describe('loading the accounts document in the app', () => {
  it('keeps work whose save failed: the unconfirmed mirror beats the older file at the next start', async () => {
    const files: Record<string, string> = { accounts_v1: JSON.stringify(older) };
    const bridge = host(files, { failSaves: 'Rename temp file failed: Is a directory' });
    await saveAccounts(older).catch(() => undefined);
    await expect(saveAccounts(newer)).rejects.toThrow('Rename temp file failed: Is a directory');
    bridge.uninstall();

    // Next start, the fault still there: the newer work is kept and the failure reported.
    host(files, { failSaves: 'Rename temp file failed: Is a directory' });
    const stuck = await loadAccounts(now);
    expect(names(stuck.document)).toEqual(['On disk', 'Lost']);
    expect(stuck.saveError).toBe('Rename temp file failed: Is a directory');

    // The start after the fault is gone writes it to the file; from then on the file rules again.
    host(files);
    const fixed = await loadAccounts(now);
    expect(names(fixed.document)).toEqual(['On disk', 'Lost']);
    expect(fixed.saveError).toBeNull();
    expect(names(JSON.parse(files.accounts_v1))).toEqual(['On disk', 'Lost']);
    localStorage.setItem('miraq:accounts_v1', JSON.stringify(older));
    expect(names((await loadAccounts(now)).document)).toEqual(['On disk', 'Lost']);
  });

  it.each([
    ['an empty file', ''],
    ['null', 'null'],
    ['profiles that are no list', '{"profiles":"x"}'],
    ['a torn write', '{"activeProfileId":"p'],
  ])('takes the mirror over %s and keeps that file aside before saving over it', async (_, text) => {
    const files: Record<string, string> = { accounts_v1: text };
    localStorage.setItem('miraq:accounts_v1', JSON.stringify(newer));
    const bridge = host(files);
    const { document, saveError } = await loadAccounts(now);
    expect(names(document)).toEqual(['On disk', 'Lost']);
    expect(saveError).toBeNull();
    expect(files[`accounts_v1-unusable-${now.getTime()}`]).toBe(text);
    expect(names(JSON.parse(files.accounts_v1))).toEqual(['On disk', 'Lost']);
    expect(bridge.calls.map((c) => c.args.key)).toEqual(['accounts_v1', `accounts_v1-unusable-${now.getTime()}`, 'accounts_v1']);
  });

  it('takes the mirror without saving when the file cannot be read, and the file when it can', async () => {
    localStorage.setItem('miraq:accounts_v1', JSON.stringify(newer));
    const failing = host({}, { failLoads: 'Read failed: Permission denied' });
    expect(names((await loadAccounts(now)).document)).toEqual(['On disk', 'Lost']);
    expect(failing.calls.map((c) => c.command)).toEqual(['load_app_json']);
    failing.uninstall();

    // A confirmed mirror that differs is not newer than the file: the file wins.
    host({ accounts_v1: JSON.stringify(older) });
    expect(names((await loadAccounts(now)).document)).toEqual(['On disk']);
  });

  it('starts "Default Reader" in memory when nothing can be read or saved, with the host text', async () => {
    host({}, { failLoads: 'Unable to create app data dir: Not a directory', failSaves: 'Unable to create app data dir: Not a directory' });
    const { document, saveError } = await loadAccounts(now);
    expect(names(document)).toEqual(['Default Reader']);
    expect(saveError).toBe('Unable to create app data dir: Not a directory');
  });

  it('does not bring back a confirmed mirror when the file is gone, but does bring back unsaved work', async () => {
    const files: Record<string, string> = {};
    host(files);
    await saveAppJson('accounts_v1', newer);
    delete files.accounts_v1;
    expect(names((await loadAccounts(now)).document)).toEqual(['Default Reader']);

    localStorage.clear();
    host({}, { failSaves: 'Write temp file failed: Read-only file system' });
    await saveAccounts(newer).catch(() => undefined);
    host(files);
    expect(names((await loadAccounts(now)).document)).toEqual(['On disk', 'Lost']);
  });
});
