import type { TranslationSegment } from './types';

// The service's HTML fragments (translations, footnotes, tafsir) become plain text here. The
// fragment is parsed as an inert document: scripts do not run and nothing is fetched.

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

function collapse(text: string | null | undefined): string {
  return (text ?? '').replace(/\s+/g, ' ').trim();
}

/** Text content of an HTML fragment, white space collapsed and trimmed. */
export function htmlToText(html: string | null | undefined): string {
  if (!html) return '';
  return collapse(parse(html).body.textContent);
}

const paragraphTags = 'p, h1, h2, h3, h4, li, div';

/**
 * Paragraph texts of an HTML fragment: each p, h1-h4, li and leaf div in document order.
 * A div with child elements stands aside for its children; an element nested in another
 * listed one is taken again, so nested text can repeat. With no such element, the whole
 * text is the one paragraph.
 */
export function htmlToParagraphs(html: string | null | undefined): string[] {
  if (!html) return [];
  const body = parse(html).body;
  const paragraphs: string[] = [];
  for (const element of body.querySelectorAll(paragraphTags)) {
    if (element.tagName === 'DIV' && element.children.length > 0) continue;
    const text = collapse(element.textContent);
    if (text) paragraphs.push(text);
  }
  if (paragraphs.length > 0) return paragraphs;
  const whole = collapse(body.textContent);
  return whole ? [whole] : [];
}

// "<sup foot_note=123>1</sup>", the id optionally quoted; the label is the shortest run up to
// "</sup>" on the same line.
const footnoteReference = /<sup\s+foot_note=["']?(\d+)["']?\s*>(.*?)<\/sup>/gi;

/** Splits a translation into text segments and the footnote references between them. */
export function splitTranslationText(html: string | null | undefined): TranslationSegment[] {
  const source = html ?? '';
  const segments: TranslationSegment[] = [];
  const pushText = (fragment: string) => {
    const value = htmlToText(fragment);
    if (value) segments.push({ type: 'text', value });
  };
  let last = 0;
  for (const match of source.matchAll(footnoteReference)) {
    pushText(source.slice(last, match.index));
    segments.push({ type: 'footnote', id: match[1], label: htmlToText(match[2]) || '*' });
    last = match.index + match[0].length;
  }
  pushText(source.slice(last));
  return segments;
}
