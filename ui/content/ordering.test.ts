import { describe, expect, it } from 'vitest';
import { orderCatalog, orderReciters, preferredTafsirIds, preferredTranslationIds } from './ordering';

describe('orderReciters', () => {
  const catalogue = [
    { id: 12, name: 'zed' },
    { id: 7, name: 'First seven' },
    { id: 3, name: 'c' },
    { id: 97, name: 'n' },
    { id: 8, name: 'Ábel' },
    { id: 5, name: 'e' },
    { id: 7, name: 'Second seven' },
    { id: 11, name: 'abel' },
    { id: 13, name: 'Bob' },
    { id: 2, name: 'b' },
    { id: 1, name: 'a' },
    { id: 4, name: 'd' },
    { id: 10, name: 'f' },
  ];

  it('keeps the first of a repeated id, pins the preferred ids in order, then sorts by name', () => {
    const ordered = orderReciters(catalogue);
    expect(ordered.map((r) => r.id)).toEqual([7, 97, 2, 1, 3, 4, 10, 5, 11, 8, 13, 12]);
    expect(ordered[0].name).toBe('First seven');
  });

  it('skips pinned ids the service did not send', () => {
    expect(
      orderReciters([
        { id: 40, name: 'x' },
        { id: 97, name: 'y' },
      ]).map((r) => r.id),
    ).toEqual([97, 40]);
  });
});

describe('orderCatalog', () => {
  const entry = (id: number, language_name: string, name: string) => ({ id, language_name, name });

  it('puts the preferred translations first, then groups by language and sorts by name', () => {
    const catalogue = [
      entry(131, 'english', 'Zeta'),
      entry(19, 'english', 'Nineteen'),
      entry(97, 'urdu', 'U'),
      entry(20, 'english', 'Twenty'),
      entry(300, 'english', 'Émile'),
      entry(301, 'arabic', 'b'),
      entry(85, 'english', 'Eighty-five'),
      entry(302, 'arabic', 'A'),
      entry(84, 'english', 'Eighty-four'),
      entry(149, 'english', 'One-four-nine'),
    ];
    expect(orderCatalog(catalogue, preferredTranslationIds).map((t) => t.id)).toEqual([85, 20, 149, 84, 19, 302, 301, 300, 131, 97]);
    expect(catalogue[0].id).toBe(131);
  });

  it('orders the tafsirs by their own preferred list', () => {
    const catalogue = [14, 93, 1, 94, 16, 169].map((id) => entry(id, 'arabic', `t${id}`));
    expect(orderCatalog(catalogue, preferredTafsirIds).map((t) => t.id)).toEqual([169, 16, 94, 93, 14, 1]);
  });
});
