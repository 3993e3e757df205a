import type { UiLanguage } from './strings';

// Texts of the keyboard help, the skip link, the verse controls' names and the data credits,
// kept beside the main tables so each stays one list per feature.

const en = {
  shortcutsTitle: 'Keyboard shortcuts',
  shortcutsIntro: 'The keys work anywhere outside text fields; the same keys serve in both languages.',
  shortcutPlayPause: 'Play or pause the recitation',
  shortcutNextPrevious: 'Next or previous verse (the arrows follow the reading direction)',
  shortcutRepeat: 'Change how often each verse repeats',
  shortcutBookmark: 'Bookmark the active verse',
  shortcutReaderMode: 'Switch between Study and Mushaf Flow',
  shortcutViews: 'Go to the views of the navigation bar, in their order',
  shortcutSearch: 'Search and jump',
  shortcutSettings: 'Open settings',
  shortcutHelp: 'Show this list',
  shortcutClose: 'Close a dialog or the surah list',
  shortcutSpeed: 'Slower or faster recitation',
  shortcutVerseGap: 'Change the gap after each verse',
  shortcutMemorize: 'Memorization mode on or off',
  shortcutRevealWord: 'Reveal the next word of the verse',
  shortcutRevealVerse: 'Reveal the whole verse',
  shortcutListenReveal: 'Listen to the verse, then reveal it',
  skipToContent: 'Skip to main content',
  wordsOfVerse: 'Words of verse',
  dataCreditsTitle: 'Data credits',
  dataCreditsIntro: 'The built-in Quran data comes from these sources and is used under their licences:',
} as const;

export type AccessStringKey = keyof typeof en;
export type AccessStrings = Record<AccessStringKey, string>;

const ar: AccessStrings = {
  shortcutsTitle: 'اختصارات لوحة المفاتيح',
  shortcutsIntro: 'تعمل المفاتيح في أي مكان خارج حقول الكتابة، وهي نفسها في اللغتين.',
  shortcutPlayPause: 'تشغيل التلاوة أو إيقافها مؤقتًا',
  shortcutNextPrevious: 'الآية التالية أو السابقة (تتبع الأسهم اتجاه القراءة)',
  shortcutRepeat: 'تغيير عدد مرات تكرار كل آية',
  shortcutBookmark: 'وضع علامة على الآية الحالية',
  shortcutReaderMode: 'التبديل بين وضع الدراسة وتدفق المصحف',
  shortcutViews: 'الانتقال إلى أقسام شريط التنقل بترتيبها',
  shortcutSearch: 'البحث والانتقال',
  shortcutSettings: 'فتح الإعدادات',
  shortcutHelp: 'عرض هذه القائمة',
  shortcutClose: 'إغلاق النافذة أو قائمة السور',
  shortcutSpeed: 'إبطاء التلاوة أو تسريعها',
  shortcutVerseGap: 'تغيير المهلة بعد كل آية',
  shortcutMemorize: 'تشغيل وضع الحفظ أو إيقافه',
  shortcutRevealWord: 'إظهار الكلمة التالية من الآية',
  shortcutRevealVerse: 'إظهار الآية كلها',
  shortcutListenReveal: 'الاستماع إلى الآية ثم إظهارها',
  skipToContent: 'انتقل إلى المحتوى الرئيسي',
  wordsOfVerse: 'كلمات الآية',
  dataCreditsTitle: 'مصادر البيانات',
  dataCreditsIntro: 'بيانات القرآن المدمجة مأخوذة من المصادر التالية وتُستخدم وفق تراخيصها:',
};

export const accessStrings: Record<UiLanguage, AccessStrings> = { en, ar };

export function accessStringsFor(language: string | undefined): AccessStrings {
  return language === 'ar' ? ar : en;
}
