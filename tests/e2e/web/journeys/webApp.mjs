// The web page of the journeys: one Chromium per suite, the e2e site served as a web host
// serves it, and the fake content service; only 127.0.0.1 is reachable.
import { launchChromium } from '../../lib/chromium.mjs';
import { artifactPath, ensureE2eSite, publishScreenshot, startJourneyFake } from '../../lib/journeys.mjs';
import { startWebServer } from '../../../../tools/serve-web/serve.mjs';

/** Makkah's zone at 15:00 on 1 January 2025: Asr (15:29) is the next prayer. */
export const NOON_UTC = new Date('2025-01-01T12:00:00Z');

/** `autoplayPolicy` is Chromium's; by default media may start without a user's gesture. */
export async function startWebJourney(fakeOptions, { autoplayPolicy = 'no-user-gesture-required' } = {}) {
  const root = ensureE2eSite();
  const fake = await startJourneyFake(fakeOptions);
  const site = await startWebServer({ root, port: 0 });
  const browser = await launchChromium([`--autoplay-policy=${autoplayPolicy}`]);
  return {
    fake,
    site,
    browser,
    /** A browser profile of its own; `serviceWorkers` is blocked unless a journey needs it. */
    async newContext({ serviceWorkers = 'block', ...options } = {}) {
      const context = await browser.newContext({
        viewport: { width: 1280, height: 860 },
        timezoneId: 'Asia/Riyadh',
        locale: 'en-US',
        colorScheme: 'light',
        serviceWorkers,
        ...options,
      });
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url });
      await context.route('**/*', (route) => (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
      return context;
    },
    async close() {
      await browser.close();
      await site.close();
      await fake.close();
    },
  };
}

/**
 * A journey with its own context (options as for newContext) and page, the page's clock at noon
 * UTC (fixed, or running from noon with `installClock`) and the app opened unless `open` is false;
 * `autoplayPolicy` as for startWebJourney.
 */
export async function openWebJourney({ context: contextOptions, installClock = false, open = true, autoplayPolicy } = {}) {
  const j = await startWebJourney(undefined, { autoplayPolicy });
  let context;
  try {
    context = await j.newContext(contextOptions);
    const page = await context.newPage();
    if (installClock) await page.clock.install({ time: NOON_UTC });
    else await page.clock.setFixedTime(NOON_UTC);
    if (open) await openApp(page, `${j.site.url}/`);
    return { j, context, page };
  } catch (error) {
    // The suite never gets hold of them, so its clean-up could not close them.
    await closeWebJourney(j, context);
    throw error;
  }
}

export async function closeWebJourney(j, context) {
  await context?.close();
  await j?.close();
}

export const nav = (page, name) =>
  page.getByRole('navigation', { name: 'Workspace navigation' }).getByRole('button', { name, exact: true });

export async function openApp(page, url) {
  await page.goto(url);
  await page.locator('nav').first().waitFor();
  return page;
}

/** Saves test-artifacts/<name>.png; `readme` names the README picture it may refresh. */
export async function shot(page, name, { readme, ...options } = {}) {
  const path = artifactPath(name);
  // A whole-page picture taken while scrolled would draw the sticky top bar mid-page.
  if (options.fullPage) await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
  await page.screenshot({ path, animations: 'disabled', ...options });
  if (readme) publishScreenshot(path, readme);
}

/** The stored accounts document (the web runtime's mirror). */
export function storedAccounts(page) {
  return page.evaluate(() => JSON.parse(window.localStorage.getItem('miraq:accounts_v1') ?? 'null'));
}

export const squash = (s) => s.replace(/\s+/g, ' ').trim();

/**
 * Waits until the recitation marks `key`; when it does not, the error says what every media
 * element was doing and a picture is kept, so a failure on a loaded machine can be read later.
 */
export async function untilVerseMarked(page, key, timeout) {
  try {
    // A verse of the fake's short recitation can be marked for well under a second: every mark
    // is recorded as it happens, so a busy machine's slow polling cannot miss one.
    await page.evaluate(() => {
      if (window.__markWatch) return;
      window.__marked = new Set();
      const note = () => document.querySelectorAll('[data-active-verse="true"]').forEach((e) => window.__marked.add(e.id));
      window.__markWatch = new window.MutationObserver(note);
      window.__markWatch.observe(document.body, {
        subtree: true,
        childList: true,
        attributes: true,
        attributeFilter: ['data-active-verse'],
      });
      note();
    });
    await page.waitForFunction(
      (id) => window.__marked.has(id) || document.getElementById(id)?.getAttribute('data-active-verse') === 'true',
      `verse-${key}`,
      { timeout },
    );
  } catch (error) {
    const state = await page
      .evaluate(() =>
        JSON.stringify({
          marked: document.querySelector('[data-active-verse="true"]')?.id ?? null,
          status: document.querySelector('[role="status"]')?.textContent ?? '',
          media: [...document.querySelectorAll('audio, video'), ...(window.__recitation ? [window.__recitation] : [])].map((m) => ({
            src: m.currentSrc.slice(0, 80),
            paused: m.paused,
            time: m.currentTime,
            ready: m.readyState,
            network: m.networkState,
            error: m.error?.code ?? null,
          })),
        }),
      )
      .catch((e) => `page state unavailable: ${e.message}`);
    await page.screenshot({ path: artifactPath(`unmarked-${key.replace(':', '-')}-${Date.now()}`) }).catch(() => {});
    error.message += `\npage: ${state}`;
    throw error;
  }
}
