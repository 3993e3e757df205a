import 'fake-indexeddb/auto';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { hasBuiltInData, withContentService } from '../content/testing/clientHarness';
import { AppShell } from '../shell/AppShell';
import { freshStores, shellWorld } from '../shell/testing/shellWorld';
import { listOfflineSurahs } from '../storage/storage';

describe.skipIf(!hasBuiltInData)('the settings dialog and the surah drawer wired into the shell', () => {
  const service = withContentService();
  beforeEach(() => {
    freshStores();
    document.head.innerHTML = '<link rel="stylesheet" data-miraq-fonts="1">';
  });
  afterEach(() => cleanup());

  const toast = () => document.querySelector('.shell-toast')?.textContent ?? '';

  it('saves the current chapter from the Offline tab, counts it, and clears it by holding', async () => {
    const world = shellWorld(service.fake, service.app);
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
    const world = shellWorld(service.fake, service.app);
    render(<AppShell services={world.services} />);
    fireEvent.click(await screen.findByRole('button', { name: /Settings/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Medina Stone' }));
    const stored = JSON.parse(localStorage.getItem('miraq:accounts_v1') ?? '{}');
    expect(stored.profiles[0].settings.palette).toBe('medina');
    expect(screen.getByRole('button', { name: 'Medina Stone' }).getAttribute('aria-pressed')).toBe('true');
  });

  const drawer = () => document.querySelector('dialog.surah-drawer') as HTMLDialogElement;
  const nav = (name: string) =>
    fireEvent.click(within(screen.getByRole('navigation', { name: 'Workspace navigation' })).getByRole('button', { name }));

  it('the drawer opened from the reader opens the chosen chapter there and closes', async () => {
    const world = shellWorld(service.fake, service.app);
    render(<AppShell services={world.services} />);
    await screen.findByRole('navigation', { name: 'Workspace navigation' });
    nav('Quran');
    fireEvent.click(await screen.findByRole('button', { name: /^Select surah/ }));
    expect(drawer().open).toBe(true);
    expect(document.activeElement).toBe(within(drawer()).getByRole('searchbox'));
    fireEvent.click(drawer().querySelector('[data-chapter="36"]')!);
    expect(drawer().open).toBe(false);
    await waitFor(() => expect(document.getElementById('verse-36:83')).not.toBeNull());
    expect(document.querySelector('.reader-chapter-title')?.textContent).toMatch(/^36\. /);
  });

  it('a chapter chosen in the drawer from the listening view keeps that view', async () => {
    const world = shellWorld(service.fake, service.app);
    render(<AppShell services={world.services} />);
    await screen.findByRole('navigation', { name: 'Workspace navigation' });
    nav('Listening');
    await waitFor(() => expect(document.querySelector('.stage-chapter-pill')).not.toBeNull());
    fireEvent.click(document.querySelector('.stage-chapter-pill')!);
    await waitFor(() => expect(drawer().querySelector('[data-chapter="112"]')).not.toBeNull());
    fireEvent.click(drawer().querySelector('[data-chapter="112"]')!);
    await waitFor(() => expect(document.querySelector('.stage-chapter-pill')?.textContent).toContain('112'));
    expect(document.querySelector('[aria-current="page"]')?.textContent).toContain('Listening');
  });
});
