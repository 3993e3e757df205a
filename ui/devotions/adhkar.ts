// The built-in adhkar collection and the tasbih phrases. The Arabic texts are fixed and must
// never be edited by hand; an entry that quotes the Quran takes its words by position from the
// built-in text. The transliterations and English renderings follow the same wording, with the
// reference as their source.

import { quotedWords } from '../content/quotedVerses';

export type ZikrCategory = 'morning' | 'evening' | 'after_prayer' | 'sleep' | 'quran_dua';

export interface ZikrEntry {
  id: string;
  category: ZikrCategory;
  /** Vocalised Arabic text. */
  arabic: string;
  transliteration: string;
  translation: string;
  /** Source, shown verbatim. */
  reference: string;
  /** Repetitions that complete the entry, at least 1. */
  targetCount: number;
}

/** The categories in the order of the category group, with their string keys. */
export const zikrCategories = [
  { id: 'morning', labelKey: 'adhkarMorning' },
  { id: 'evening', labelKey: 'adhkarEvening' },
  { id: 'after_prayer', labelKey: 'adhkarPostPrayer' },
  { id: 'sleep', labelKey: 'adhkarSleep' },
  { id: 'quran_dua', labelKey: 'adhkarDuas' },
] as const satisfies readonly { id: ZikrCategory; labelKey: string }[];

/** All 18 entries; within a category the view keeps this order. */
export const adhkarCollection: readonly ZikrEntry[] = [
  {
    id: 'm-1',
    category: 'morning',
    arabic: 'أَصْبَحْنَا وَأَصْبَحَ الْمُلْكُ لِلَّهِ، وَالْحَمْدُ لِلَّهِ، لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ',
    transliteration:
      'Aṣbaḥnā wa aṣbaḥa l-mulku lillāh, wa l-ḥamdu lillāh, lā ilāha illā Allāhu waḥdahu lā sharīka lah, lahu l-mulku wa lahu l-ḥamdu wa huwa ʿalā kulli shayʾin qadīr.',
    translation:
      'We have reached the morning and the whole dominion has reached it belonging to Allah, and all praise is for Allah. There is no god but Allah alone, without partner; His is the dominion and His is the praise, and He has power over all things.',
    reference: 'Sahih Muslim 2723',
    targetCount: 1,
  },
  {
    id: 'm-2',
    category: 'morning',
    arabic:
      'اللَّهُمَّ أَنْتَ رَبِّي لَا إِلَهَ إِلَّا أَنْتَ، خَلَقْتَنِي وَأَنَا عَبْدُكَ، وَأَنَا عَلَى عَهْدِكَ وَوَعْدِكَ مَا اسْتَطَعْتُ، أَعُوذُ بِكَ مِنْ شَرِّ مَا صَنَعْتُ، أَبُوءُ لَكَ بِنِعْمَتِكَ عَلَيَّ، وَأَبُوءُ لَكَ بِذَنْبِي فَاغْفِرْ لِي، فَإِنَّهُ لَا يَغْفِرُ الذُّنُوبَ إِلَّا أَنْتَ',
    transliteration:
      'Allāhumma Anta Rabbī lā ilāha illā Ant, khalaqtanī wa ana ʿabduk, wa ana ʿalā ʿahdika wa waʿdika mā istaṭaʿt, aʿūdhu bika min sharri mā ṣanaʿt, abūʾu laka bi-niʿmatika ʿalayya, wa abūʾu laka bi-dhanbī fa-ghfir lī, fa-innahu lā yaghfiru dh-dhunūba illā Ant.',
    translation:
      'O Allah, You are my Lord; there is no god but You. You created me and I am Your servant, and I hold to Your covenant and Your promise as far as I am able. I seek refuge in You from the evil of what I have done. I acknowledge to You Your favour upon me, and I acknowledge to You my sin, so forgive me, for none forgives sins but You.',
    reference: 'Sahih al-Bukhari 6306 (Sayyid al-Istighfar)',
    targetCount: 1,
  },
  {
    id: 'm-3',
    category: 'morning',
    arabic: 'بِسْمِ اللَّهِ الَّذِي لَا يَضُرُّ مَعَ اسْمِهِ شَيْءٌ فِي الْأَرْضِ وَلَا فِي السَّمَاءِ وَهُوَ السَّمِيعُ الْعَلِيمُ',
    transliteration: 'Bismillāhi lladhī lā yaḍurru maʿa smihi shayʾun fi l-arḍi wa lā fi s-samāʾi wa huwa s-Samīʿu l-ʿAlīm.',
    translation:
      'In the name of Allah, with whose name nothing on earth or in the heaven can cause harm, and He is the All-Hearing, the All-Knowing.',
    reference: 'Abu Dawud 5088, At-Tirmidhi 3388',
    targetCount: 3,
  },
  {
    id: 'm-4',
    category: 'morning',
    // The verse from "Allah is sufficient for me" on, without "but if they turn away, say".
    arabic: quotedWords('9:129', 4),
    transliteration: 'Ḥasbiya Allāhu lā ilāha illā Huwa, ʿalayhi tawakkaltu wa Huwa Rabbu l-ʿArshi l-ʿAẓīm.',
    translation: 'Allah is sufficient for me. There is no god but He; in Him I have put my trust, and He is the Lord of the Mighty Throne.',
    reference: 'Surah At-Tawbah 9:129 · Abu Dawud 5081',
    targetCount: 7,
  },
  {
    id: 'm-5',
    category: 'morning',
    arabic: 'سُبْحَانَ اللَّهِ وَبِحَمْدِهِ',
    transliteration: 'Subḥānallāhi wa biḥamdih.',
    translation: 'Glory be to Allah and praise be to Him.',
    reference: 'Sahih Muslim 2692',
    targetCount: 100,
  },
  {
    id: 'e-1',
    category: 'evening',
    arabic: 'أَمْسَيْنَا وَأَمْسَى الْمُلْكُ لِلَّهِ، وَالْحَمْدُ لِلَّهِ، لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ',
    transliteration:
      'Amsaynā wa amsa l-mulku lillāh, wa l-ḥamdu lillāh, lā ilāha illā Allāhu waḥdahu lā sharīka lah, lahu l-mulku wa lahu l-ḥamdu wa huwa ʿalā kulli shayʾin qadīr.',
    translation:
      'We have reached the evening and the whole dominion has reached it belonging to Allah, and all praise is for Allah. There is no god but Allah alone, without partner; His is the dominion and His is the praise, and He has power over all things.',
    reference: 'Sahih Muslim 2723',
    targetCount: 1,
  },
  {
    id: 'e-2',
    category: 'evening',
    arabic: 'أَعُوذُ بِكَلِمَاتِ اللَّهِ التَّامَّاتِ مِنْ شَرِّ مَا خَلَقَ',
    transliteration: 'Aʿūdhu bikalimāti Allāhi t-tāmmāti min sharri mā khalaq.',
    translation: 'I seek refuge in the perfect words of Allah from the evil of what He has created.',
    reference: 'Sahih Muslim 2709',
    targetCount: 3,
  },
  {
    id: 'e-3',
    category: 'evening',
    arabic: 'رَضِيتُ بِاللَّهِ رَبًّا، وَبِالْإِسْلَامِ دِينًا، وَبِمُحَمَّدٍ صَلَّى اللَّهُ عَلَيْهِ وَسَلَّمَ نَبِيًّا',
    transliteration: 'Raḍītu billāhi Rabban, wa bil-Islāmi dīnan, wa bi-Muḥammadin ṣalla Allāhu ʿalayhi wa sallama nabiyyā.',
    translation:
      'I am pleased with Allah as my Lord, with Islam as my religion, and with Muhammad, may Allah bless him and grant him peace, as my Prophet.',
    reference: 'Ahmad 18967, At-Tirmidhi 3389',
    targetCount: 3,
  },
  {
    id: 'p-1',
    category: 'after_prayer',
    arabic: 'أَسْتَغْفِرُ اللَّهَ (ثَلَاثًا) اللَّهُمَّ أَنْتَ السَّلَامُ وَمِنْكَ السَّلَامُ، تَبَارَكْتَ يَا ذَا الْجَلَالِ وَالْإِكْرَامِ',
    transliteration: 'Astaghfirullāh (three times). Allāhumma Anta s-Salāmu wa minka s-salām, tabārakta yā Dha l-Jalāli wa l-Ikrām.',
    translation:
      'I seek the forgiveness of Allah (three times). O Allah, You are Peace and from You comes peace. Blessed are You, O Owner of majesty and honour.',
    reference: 'Sahih Muslim 591',
    targetCount: 1,
  },
  {
    id: 'p-2',
    category: 'after_prayer',
    arabic: 'سُبْحَانَ اللَّهِ',
    transliteration: 'Subḥānallāh',
    translation: 'Glory be to Allah.',
    reference: 'Sahih Muslim 597',
    targetCount: 33,
  },
  {
    id: 'p-3',
    category: 'after_prayer',
    arabic: 'الْحَمْدُ لِلَّهِ',
    transliteration: 'Al-ḥamdu lillāh',
    translation: 'All praise is for Allah.',
    reference: 'Sahih Muslim 597',
    targetCount: 33,
  },
  {
    id: 'p-4',
    category: 'after_prayer',
    arabic: 'اللَّهُ أَكْبَرُ',
    transliteration: 'Allāhu Akbar',
    translation: 'Allah is the Greatest.',
    reference: 'Sahih Muslim 597',
    targetCount: 33,
  },
  {
    id: 's-1',
    category: 'sleep',
    arabic: 'بِاسْمِكَ اللَّهُمَّ أَمُوتُ وَأَحْيَا',
    transliteration: 'Bismika Allāhumma amūtu wa aḥyā.',
    translation: 'In Your name, O Allah, I die and I live.',
    reference: 'Sahih al-Bukhari 6324',
    targetCount: 1,
  },
  {
    id: 's-2',
    category: 'sleep',
    arabic: 'اللَّهُمَّ قِنِي عَذَابَكَ يَوْمَ تَبْعَثُ عِبَادَكَ',
    transliteration: 'Allāhumma qinī ʿadhābaka yawma tabʿathu ʿibādak.',
    translation: 'O Allah, protect me from Your punishment on the day You resurrect Your servants.',
    reference: 'Abu Dawud 5045, At-Tirmidhi 3398',
    targetCount: 3,
  },
  {
    id: 'd-1',
    category: 'quran_dua',
    // The prayer itself, without "and among them is he who says".
    arabic: quotedWords('2:201', 4),
    transliteration: 'Rabbanā ātinā fi d-dunyā ḥasanatan wa fi l-ākhirati ḥasanatan wa qinā ʿadhāba n-nār.',
    translation: 'Our Lord, give us in this world good and in the Hereafter good, and protect us from the punishment of the Fire.',
    reference: 'Surah Al-Baqarah 2:201',
    targetCount: 1,
  },
  {
    id: 'd-2',
    category: 'quran_dua',
    arabic: quotedWords('3:8'),
    transliteration: 'Rabbanā lā tuzigh qulūbanā baʿda idh hadaytanā wa hab lanā min ladunka raḥmah, innaka Anta l-Wahhāb.',
    translation:
      'Our Lord, let not our hearts deviate after You have guided us, and grant us mercy from Yourself. Indeed, You are the Bestower.',
    reference: 'Surah Ali Imran 3:8',
    targetCount: 1,
  },
  {
    id: 'd-3',
    category: 'quran_dua',
    // The prayer without "he said", its two verses parted by a star as before.
    arabic: `${quotedWords('20:25', 2)} * ${quotedWords('20:26')}`,
    transliteration: 'Rabbi shraḥ lī ṣadrī, wa yassir lī amrī.',
    translation: 'My Lord, expand for me my breast, and ease for me my task.',
    reference: 'Surah Taha 20:25–26',
    targetCount: 1,
  },
  {
    id: 'd-4',
    category: 'quran_dua',
    // The prayer without "and those who say".
    arabic: quotedWords('25:74', 3),
    transliteration: 'Rabbanā hab lanā min azwājinā wa dhurriyyātinā qurrata aʿyunin wa jʿalnā lil-muttaqīna imāmā.',
    translation: 'Our Lord, grant us from among our spouses and offspring comfort to our eyes, and make us an example for the righteous.',
    reference: 'Surah Al-Furqan 25:74',
    targetCount: 1,
  },
];

export interface TasbihPreset {
  id: string;
  /** Arabic label, also the phrase shown above the count button. */
  ar: string;
  en: string;
  /** Cycle length: every multiple of it pulses and chimes high. */
  target: number;
}

/** The four tasbih phrases in the order of the phrase group. */
export const tasbihPresets: readonly TasbihPreset[] = [
  { id: 'subhan', ar: 'سُبْحَانَ اللَّهِ', en: 'Subḥānallāh', target: 33 },
  { id: 'hamd', ar: 'الْحَمْدُ لِلَّهِ', en: 'Al-ḥamdu lillāh', target: 33 },
  { id: 'akbar', ar: 'اللَّهُ أَكْبَرُ', en: 'Allāhu Akbar', target: 34 },
  { id: 'istighfar', ar: 'أَسْتَغْفِرُ اللَّهَ', en: 'Astaghfirullāh', target: 100 },
];
