// Property tests of the service's HTML fragments turned into text: any input is safe, escaped
// text comes back as written, and footnote references are found in order with the text around them.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { htmlToText, splitTranslationText } from './html';

const collapse = (s: string) => s.replace(/\s+/g, ' ').trim();
const escape = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// Plain text the HTML parser keeps as it is once escaped (no NUL or other C0 controls, which the
// parser drops or replaces; CR is folded by the collapse anyway).
const plainChar = fc.oneof(
  fc.constantFrom(' ', '\n', '\t', 'a', 'Z', '7', '.', ',', '"', "'", '<', '>', '&', '/', '=', '*'),
  fc.integer({ min: 0x20, max: 0x7e }).map((c) => String.fromCharCode(c)),
  fc.integer({ min: 0x600, max: 0x6ff }).map((c) => String.fromCharCode(c)),
  fc.constantFrom('ā', 'ī', 'ū', '’', '\u00a0'),
);
const plainText = fc.array(plainChar, { maxLength: 40 }).map((cs) => cs.join(''));
// Markup-ish noise: tags, entities, broken tags, footnote look-alikes, script and image tags.
const noise = fc
  .array(
    fc.oneof(
      plainText,
      fc.constantFrom(
        '<p>',
        '</p>',
        '<i>',
        '</b>',
        '<sup foot_note=1>',
        '</sup>',
        '<sup foot_note="x">',
        '<',
        '&amp;',
        '&#1604;',
        '&nbsp;',
        '<!--',
        '-->',
        '<script>window.__fuzzRan = 1</script>',
        '<img src=x onerror="window.__fuzzRan = 1">',
        '<div><div>',
        '<br/>',
        '\u0000',
        '\r',
      ),
    ),
    { maxLength: 12 },
  )
  .map((parts) => parts.join(''));

describe('htmlToText under any input', () => {
  it('answers collapsed text and never runs what the fragment carries', () => {
    fc.assert(
      fc.property(fc.oneof(noise, fc.string()), (html) => {
        const text = htmlToText(html);
        expect(typeof text).toBe('string');
        expect(text).toBe(text.trim());
        expect(text).not.toMatch(/\s{2,}/);
        expect((window as unknown as { __fuzzRan?: number }).__fuzzRan).toBeUndefined();
      }),
      { numRuns: 300 },
    );
  });

  it('gives escaped text back as written, collapsed', () => {
    fc.assert(
      fc.property(plainText, (text) => {
        expect(htmlToText(`<p>${escape(text)}</p>`)).toBe(collapse(text));
      }),
      { numRuns: 300 },
    );
  });
});

describe('splitTranslationText under any input', () => {
  it('answers trimmed, non-empty segments and footnotes with digit ids', () => {
    fc.assert(
      fc.property(fc.oneof(noise, fc.string()), (html) => {
        for (const s of splitTranslationText(html)) {
          if (s.type === 'text') {
            expect(s.value).not.toBe('');
            expect(s.value).toBe(s.value.trim());
          } else {
            expect(s.id).toMatch(/^\d+$/);
            expect(s.label).not.toBe('');
          }
        }
      }),
      { numRuns: 300 },
    );
  });

  it('finds every reference in order, with the text between them', () => {
    const label = fc
      .array(
        plainChar.filter((c) => c !== '\n'),
        { maxLength: 6 },
      )
      .map((cs) => cs.join(''));
    const reference = fc.record({ id: fc.nat({ max: 9_999_999 }).map(String), label, quote: fc.constantFrom('', '"', "'") });
    fc.assert(
      fc.property(plainText, fc.array(fc.tuple(reference, plainText), { maxLength: 5 }), (head, rest) => {
        let html = escape(head);
        const expected: ReturnType<typeof splitTranslationText> = [];
        if (collapse(head)) expected.push({ type: 'text', value: collapse(head) });
        for (const [ref, after] of rest) {
          html += `<sup foot_note=${ref.quote}${ref.id}${ref.quote}>${escape(ref.label)}</sup>${escape(after)}`;
          expected.push({ type: 'footnote', id: ref.id, label: collapse(ref.label) || '*' });
          if (collapse(after)) expected.push({ type: 'text', value: collapse(after) });
        }
        expect(splitTranslationText(html)).toEqual(expected);
      }),
      { numRuns: 300 },
    );
  });
});
