// The native window of the journeys: the app built against the fake content service
// (build/e2e, packing build/e2e/site, with the fake's origins in its page policy), driven
// through WebKitWebDriver under Xvfb, with small helpers for what a user does.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ensureE2eApp, publishScreenshot, startJourneyFake } from '../../lib/journeys.mjs';
import { acquireDisplay, assertRunnable, freshHome, startApp } from '../../lib/webdriver.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Polls `check` (synchronous, e.g. a read of the accounts file) until it returns something truthy. */
export async function until(check, what, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** A display, the fake (started with `fakeOptions`) and the e2e build for one suite. */
export async function startNativeJourney(fakeOptions = {}) {
  const display = await acquireDisplay();
  if (!display) return null;
  assertRunnable();
  const binary = ensureE2eApp();
  const fake = await startJourneyFake(fakeOptions);
  const homes = [];
  return {
    fake,
    display: display.display,
    newHome() {
      const home = freshHome('miraq-journey-');
      homes.push(home);
      return home;
    },
    /** Starts the app on `home`; HOME too, so downloads land inside it. Makkah's zone. */
    async start(home, extraEnv = {}) {
      return this.startBinary(binary, home, extraEnv);
    },
    /** Like start, with another build of the app (an installed package's, for one). */
    async startBinary(path, home, extraEnv = {}) {
      const app = await startApp({
        display: display.display,
        home,
        binary: path,
        extraEnv: { HOME: home.root, TZ: 'Asia/Riyadh', LANG: 'C.UTF-8', ...extraEnv },
      });
      return new NativeUi(app);
    },
    /** A fresh data folder and the app on it, by default once the home page's navigation is up. */
    async open({ untilHome = true, extraEnv = {} } = {}) {
      const home = this.newHome();
      const ui = await this.start(home, extraEnv);
      // A window that never shows home is closed here, as the caller never gets hold of it.
      if (untilHome)
        await ui.find('nav button', 'Home').catch(async (error) => {
          await ui.close().catch(() => {});
          throw error;
        });
      return { home, ui };
    },
    /** Closes the suite's window if it is still open, then the fake, the display and the homes. */
    async close(ui) {
      await ui?.close();
      await fake.close();
      await display.stop();
      for (const h of homes) h.remove();
    },
  };
}

/** The accounts document the app keeps in its data folder. */
export function readAccountsFile(home) {
  const file = join(home.dataHome, 'com.miraq.quran', 'accounts_v1.json');
  return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : null;
}

/** What a user does in the window, through WebDriver's element commands. */
export class NativeUi {
  constructor(app) {
    this.app = app;
  }

  /** The first element matching `css` whose accessible name or text is `name` (string or RegExp). */
  async find(css, name, { timeoutMs = 30_000, visibleOnly = true } = {}) {
    const end = Date.now() + timeoutMs;
    const pattern = name instanceof RegExp ? { source: name.source, flags: name.flags } : null;
    for (;;) {
      const el = await this.app
        .execute(
          `const [css, text, pattern, visibleOnly] = arguments;
           const re = pattern ? new RegExp(pattern.source, pattern.flags) : null;
           const nameOf = (e) => (e.getAttribute('aria-label') ?? e.textContent ?? '').replace(/\\s+/g, ' ').trim();
           const shown = (e) => !visibleOnly || (e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden');
           return [...document.querySelectorAll(css)].find((e) => shown(e) &&
             ((text === null && !re) || (re ? re.test(nameOf(e)) : nameOf(e) === text))) ?? null;`,
          [css, pattern ? null : (name ?? null), pattern, visibleOnly],
        )
        .catch(() => null);
      if (el && el[ELEMENT]) return el[ELEMENT];
      if (Date.now() > end) throw new Error(`no ${css} named ${name}`);
      await sleep(100);
    }
  }

  /**
   * A click through the driver at the element's centre. An element the driver will not reach
   * (inside a scrolled panel, under a sticky bar, still moving) is scrolled to the middle and
   * tried again, `tries` times in all.
   */
  async click(css, name, { tries = 11 } = {}) {
    for (let attempt = 0; ; attempt++) {
      const id = await this.find(css, name);
      try {
        await this.untilStill(id);
        await this.app.cmd('POST', `/element/${id}/click`, {});
        return;
      } catch (error) {
        // A panel still sliding in is not reachable yet either; a few tries cover it.
        if (!/not interactable|intercepted|stale/.test(error.message)) throw error;
        if (attempt >= tries - 1) {
          // What stands where the click was aimed, to tell a covering layer from a moving target.
          const seen = await this.app
            .execute(
              `const r = arguments[0].getBoundingClientRect(); const at = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
               return JSON.stringify({ rect: [r.x, r.y, r.width, r.height].map(Math.round), viewport: [innerWidth, innerHeight], at: at ? at.outerHTML.slice(0, 160) : null,
                 dialogs: [...document.querySelectorAll('dialog[open]')].map((d) => d.className + (d.matches(':modal') ? ' (modal)' : '')), inert: !!arguments[0].closest('[inert]'),
                 stack: document.elementsFromPoint(r.x + r.width / 2, r.y + r.height / 2).map((e) => e.tagName + '.' + e.className).slice(0, 6),
                 chain: (() => { const out = []; for (let e = arguments[0]; e; e = e.parentElement) { const cs = getComputedStyle(e); out.push(e.tagName + '.' + e.className + ' ' + [cs.position, cs.visibility, cs.display, cs.pointerEvents, cs.opacity, cs.transform, cs.contentVisibility].join('/')); } return out; })() });`,
              [{ [ELEMENT]: id }],
            )
            .catch(() => 'unknown');
          error.message += `\ntarget: ${seen}`;
          throw error;
        }
        await this.app.execute(`arguments[0].scrollIntoView({ block: 'center', inline: 'center' })`, [{ [ELEMENT]: id }]).catch(() => {});
        await sleep(200);
      }
    }
  }

  /**
   * Waits (at most 3 s) until the element is at the same place in two frames in a row: a page
   * that follows the recitation scrolls smoothly, and a click aimed during the scroll lands on
   * whatever has moved under the pointer.
   */
  async untilStill(id) {
    await this.app.evaluate(
      `async (el) => {
        const frame = () => new Promise((r) => { requestAnimationFrame(() => r()); setTimeout(r, 100); });
        const place = () => { const r = el.getBoundingClientRect(); return r.x + ',' + r.y + ',' + r.width + ',' + r.height; };
        const end = Date.now() + 3000;
        let last = place();
        while (Date.now() < end) {
          await frame();
          const now = place();
          if (now === last) return;
          last = now;
        }
      }`,
      [{ [ELEMENT]: id }],
    );
  }

  async type(css, name, text) {
    const id = await this.find(css, name);
    // Emptied as a user's deletion does it, with an input event: the driver's own clear sends
    // none, so a view's next render puts the value it kept back in front of the typed text.
    await this.app.execute(`const field = arguments[0]; field.value = ''; field.dispatchEvent(new Event('input', { bubbles: true }));`, [
      { [ELEMENT]: id },
    ]);
    await this.app.cmd('POST', `/element/${id}/value`, { text });
  }

  /** Presses keys together (W3C key values, e.g. '\uE009' Control, '\uE00C' Escape). */
  async keys(...values) {
    const down = values.map((value) => ({ type: 'keyDown', value }));
    const up = values.reverse().map((value) => ({ type: 'keyUp', value }));
    await this.app.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [...down, ...up] }] });
    await this.app.cmd('DELETE', '/actions').catch(() => {});
  }

  js(body, args = []) {
    return this.app.execute(body, args);
  }

  /** A loaded machine draws the window slowly; waits are generous, never timings under test. */
  waitFor(predicate, { timeoutMs = 30_000 } = {}) {
    return this.app.waitFor(predicate, { timeoutMs });
  }

  nav(name) {
    return this.click('nav[aria-label="Workspace navigation"] button', name);
  }

  /** A picture once the window draws steadily, so it is not of an older frame; `readme` names the README picture it may refresh. */
  async shot(name, { readme } = {}) {
    await this.app.waitForSteadyFrames().catch(() => {});
    const file = await this.app.screenshot(name);
    if (readme) publishScreenshot(file, readme);
    return file;
  }

  close() {
    return this.app.close();
  }
}

export const Keys = { Control: '\uE009', Enter: '\uE007', Escape: '\uE00C' };
