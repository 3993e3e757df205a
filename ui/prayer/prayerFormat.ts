// Clock texts of the prayer screens, in the device's time zone.

const formatters = new Map<string, Intl.DateTimeFormat>();

/** The time formatter of a language, built once: "ar-SA" for Arabic, else "en-US". */
export function prayerTimeFormatter(uiLanguage: string): Intl.DateTimeFormat {
  const locale = uiLanguage === 'ar' ? 'ar-SA' : 'en-US';
  let f = formatters.get(locale);
  if (!f) {
    f = new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' });
    formatters.set(locale, f);
  }
  return f;
}

/** Local clock text of a prayer time; "--:--" for a time that cannot be computed. */
export function formatPrayerTime(time: Date, uiLanguage: string): string {
  if (Number.isNaN(time.getTime())) return '--:--';
  return prayerTimeFormatter(uiLanguage).format(time);
}

/** The bearing as a whole degree, halves up; 359.5 and above read as 0. */
export function formatBearing(degrees: number): string {
  if (!Number.isFinite(degrees)) return '--°';
  return `${Math.floor(degrees + 0.5) % 360}°`;
}

/** Name of a place taken from the device position, two decimals each. */
export function customCityName(latitude: number, longitude: number): string {
  return `Custom (${latitude.toFixed(2)}, ${longitude.toFixed(2)})`;
}
