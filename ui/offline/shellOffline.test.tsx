import 'fake-indexeddb/auto';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import {
  hasBuiltInData,
  installDomParser,
  startAppOrigin,
  startFakeService,
  type AppOrigin,
  type FakeService,
} from '../content/testing/clientHarness';
import { AppShell } from '../shell/AppShell';
import { freshStores, shellWorld } from '../shell/testing/shellWorld';
import { listOfflineSurahs } from '../storage/storage';

describe.skipIf(!hasBuiltInData)('the settings dialog wired into the shell', () => {
  let fake: FakeService;
  let app: AppOrigin;

  beforeAll(async () => {
    installDomParser();
    fake = await startFakeService();
    app = await startAppOrigin();
  });
  afterAll(async () => {
    await fake.close();
    await app.close();
  });
  beforeEach(() => {
    freshStores();
    document.head.innerHTML = '<link rel="stylesheet" data-miraq-fonts="1">';
  });
  afterEach(() => cleanup());

  const toast = () => document.querySelector('.shell-toast')?.textContent ?? '';

  it('saves the current chapter from the Offline tab, counts it, and clears it by holding', async () => {
    const world = shellWorld(fake, app);
    render(<AppShell services={world.services} />);
    fireEvent.click(await screen.findByRole('button', { name: /Settings/ }));
    const dialog = document.querySelector('dialog.settings-dialog') as HTMLDialogElement;
    expect(dialog.open).toBe(true);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Offline' }));
    await waitFor(() => expect(dialog.querySelector('.sleek-select-value')?.textContent).toMatch(/^1\. /));

    fireEvent.click(dialog.querySelector('.settings-download')!);
    await waitFor(() => expect(toast()).toMatch(/^Saved offline: 1 \(.+\)$/));
    expect((await listOfflineSurahs()).map((m) => m.key)).toEqual(['7_1']);
    expect(dialog.querySelectorAll('.settings-tile-value')[1].textContent).toBe('1');

    const clear = within(dialog).getByRole('button', { name: 'Hold to clear saved audio' });
    fireEvent.pointerDown(clear, { button: 0 });
    await waitFor(() => expect(toast()).toBe('Removed offline audio'), { timeout: 2000 });
    expect(await listOfflineSurahs()).toEqual([]);
    expect(within(dialog).queryByRole('button', { name: 'Hold to clear saved audio' })).toBeNull();
  });

  it('an appearance choice reaches the saved profile at once', async () => {
    const world = shellWorld(fake, app);
    render(<AppShell services={world.services} />);
    fireEvent.click(await screen.findByRole('button', { name: /Settings/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Medina Stone' }));
    const stored = JSON.parse(localStorage.getItem('miraq:accounts_v1') ?? '{}');
    expect(stored.profiles[0].settings.palette).toBe('medina');
    expect(screen.getByRole('button', { name: 'Medina Stone' }).getAttribute('aria-pressed')).toBe('true');
  });
});
