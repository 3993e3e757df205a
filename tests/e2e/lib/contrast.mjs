// Text contrast inside a page: every visible element with its own text under `rootSelector`
// whose colour against the background it sits on falls below WCAG's 4.5:1 (3:1 for large text).
// Run in the page: `await page.evaluate(lowContrastTexts, '.home-view')`, or through
// `lowContrastUnderEveryPalette(page, '.home-view')` for all eight colour settings.

/** Answers one line per failing element: ratio, element and the start of its text. */
export function lowContrastTexts(rootSelector) {
  const ctx = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  // Any CSS colour (oklch, light-dark(), color-mix()) as sRGB bytes and alpha, through a canvas.
  const rgba = (css) => {
    ctx.clearRect(0, 0, 1, 1);
    ctx.fillStyle = '#000';
    ctx.fillStyle = css;
    ctx.fillRect(0, 0, 1, 1);
    const d = ctx.getImageData(0, 0, 1, 1).data;
    return [d[0], d[1], d[2], d[3] / 255];
  };
  const luminance = ([r, g, b]) => {
    const f = (v) => {
      v /= 255;
      return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  // The backgrounds behind an element, composited from the first opaque one outwards.
  const backdrop = (el) => {
    const layers = [];
    for (let e = el; e; e = e.parentElement) {
      const c = rgba(window.getComputedStyle(e).backgroundColor);
      if (c[3] > 0) layers.push(c);
      if (c[3] >= 1) break;
    }
    let out = [255, 255, 255];
    for (const c of layers.reverse()) out = out.map((v, i) => v * (1 - c[3]) + c[i] * c[3]);
    return out;
  };
  const failures = [];
  for (const el of document.querySelectorAll(`${rootSelector}, ${rootSelector} *`)) {
    if (![...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
    const box = el.getBoundingClientRect();
    const style = window.getComputedStyle(el);
    if (box.width === 0 || box.height === 0 || style.visibility === 'hidden') continue;
    if (el.closest(':disabled, [aria-disabled="true"]')) continue;
    let opacity = 1;
    for (let e = el; e; e = e.parentElement) opacity *= Number(window.getComputedStyle(e).opacity);
    const bg = backdrop(el);
    const fg = rgba(style.color);
    const alpha = fg[3] * opacity;
    const seen = fg.slice(0, 3).map((v, i) => v * alpha + bg[i] * (1 - alpha));
    const [hi, lo] = [luminance(seen), luminance(bg)].sort((a, b) => b - a);
    const ratio = (hi + 0.05) / (lo + 0.05);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (Number(style.fontWeight) >= 700 && size >= 18.66);
    if (ratio < (large ? 3 : 4.5)) {
      const name = `${el.tagName.toLowerCase()}${[...el.classList].map((c) => `.${c}`).join('')}`;
      failures.push(`${ratio.toFixed(2)} ${name} "${el.textContent.trim().slice(0, 30)}"`);
    }
  }
  return failures;
}

/** `lowContrastTexts` under each palette in light and dark mode, set as the boot script sets them. */
export async function lowContrastUnderEveryPalette(page, rootSelector) {
  const failures = [];
  for (const palette of ['alabaster', 'mushaf', 'oled', 'medina']) {
    for (const scheme of ['light', 'dark']) {
      await page.evaluate(
        ([p, c]) => {
          document.documentElement.dataset.palette = p;
          let meta = document.querySelector('meta[name="color-scheme"]');
          if (!meta) meta = document.head.appendChild(Object.assign(document.createElement('meta'), { name: 'color-scheme' }));
          meta.content = c;
        },
        [palette, scheme],
      );
      await page.waitForTimeout(300); // button colours ease over 0.15 s
      for (const line of await page.evaluate(lowContrastTexts, rootSelector)) failures.push(`${palette} ${scheme}: ${line}`);
    }
  }
  return failures;
}
