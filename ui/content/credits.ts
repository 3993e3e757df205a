/** One source of the built-in Quran data, as an About or credits view lists it. */
export interface DataCredit {
  name: string;
  version: string;
  author: string;
  licence: string;
  url: string;
  /** What the app takes from it, in English. */
  use: string;
}

/** Sources of the built-in text and metadata, with the licences their data is used under. */
export const dataCredits: readonly DataCredit[] = [
  {
    name: 'quran-json',
    version: '3.1.2',
    author: 'Risan Bagja Pradana',
    licence: 'CC BY-SA 4.0',
    url: 'https://github.com/risan/quran-json',
    use:
      'Uthmani Quran text (from The Noble Qur’an Encyclopedia, quranenc.com), the Saheeh International ' +
      'English translation (via tanzil.net) and the chapter names. The built-in data files derived from it ' +
      'are shared under the same licence.',
  },
  {
    name: 'quran-meta',
    version: '6.0.17',
    author: 'Quran-Center (Huseyn Guliyev)',
    licence: 'MIT',
    url: 'https://github.com/quran-center/quran-meta',
    use: 'Madinah Mushaf page, juz, hizb and sajdah of every verse, and the order of revelation.',
  },
];
