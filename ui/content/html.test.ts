import { describe, expect, it } from 'vitest';
import { htmlToParagraphs, htmlToText, splitTranslationText } from './html';

describe('splitTranslationText', () => {
  it.each([
    {
      name: 'an unquoted reference at the end',
      html: 'Yā, Seen.<sup foot_note=197154>1</sup>',
      out: [
        { type: 'text', value: 'Yā, Seen.' },
        { type: 'footnote', id: '197154', label: '1' },
      ],
    },
    {
      name: 'a double-quoted reference inside the text',
      html: 'By the wise<sup foot_note="197155">1</sup> Qur’ān,',
      out: [
        { type: 'text', value: 'By the wise' },
        { type: 'footnote', id: '197155', label: '1' },
        { type: 'text', value: 'Qur’ān,' },
      ],
    },
    {
      name: 'single quotes, upper case and space before ">"',
      html: "<i>One</i> <SUP  FOOT_NOTE='7' >a</SUP>two<sup foot_note=8><b>b</b></sup>",
      out: [
        { type: 'text', value: 'One' },
        { type: 'footnote', id: '7', label: 'a' },
        { type: 'text', value: 'two' },
        { type: 'footnote', id: '8', label: 'b' },
      ],
    },
    {
      name: 'an empty label',
      html: 'Text ending here<sup foot_note=9></sup>',
      out: [
        { type: 'text', value: 'Text ending here' },
        { type: 'footnote', id: '9', label: '*' },
      ],
    },
    { name: 'only a reference', html: '<sup foot_note=3>1</sup>', out: [{ type: 'footnote', id: '3', label: '1' }] },
    { name: 'no reference', html: 'Plain <b>text</b>&amp; more', out: [{ type: 'text', value: 'Plain text& more' }] },
    { name: 'an empty text', html: '', out: [] },
    {
      name: 'a label across a line break, which is no reference',
      html: 'a<sup foot_note=1>x\ny</sup>',
      out: [{ type: 'text', value: 'ax y' }],
    },
  ])('$name', ({ html, out }) => expect(splitTranslationText(html)).toEqual(out));
});

describe('htmlToText', () => {
  it.each([
    { html: '', text: '' },
    { html: null, text: '' },
    { html: '<p>a</p>\n<p>  b\u00a0</p>', text: 'a b' },
    { html: 'x &lt;y&gt; <script>z</script>', text: 'x <y> z' },
  ])('$html → "$text"', ({ html, text }) => expect(htmlToText(html)).toBe(text));
});

describe('htmlToParagraphs', () => {
  it.each([
    { name: 'a div with children stands aside for them', html: '<div><p>One</p><p> Two </p></div>', out: ['One', 'Two'] },
    { name: 'a leaf div is a paragraph', html: '<h2>Title</h2><div>Leaf   div</div>', out: ['Title', 'Leaf div'] },
    { name: 'nested listed elements repeat their text', html: '<ul><li>a <p>b</p></li></ul>', out: ['a b', 'b'] },
    { name: 'empty elements are left out', html: '<h3> </h3><p>kept</p><li></li>', out: ['kept'] },
    { name: 'a div with only unlisted children falls back to the whole text', html: '<div><span>x</span> y</div>', out: ['x y'] },
    { name: 'bare text is one paragraph', html: 'Just <b>bold</b> text', out: ['Just bold text'] },
    { name: 'an empty fragment', html: '', out: [] },
    { name: 'only white space', html: '<p> </p>', out: [] },
  ])('$name', ({ html, out }) => expect(htmlToParagraphs(html)).toEqual(out));
});
