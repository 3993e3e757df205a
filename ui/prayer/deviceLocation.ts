import { customCityName } from './prayerFormat';
import type { PrayerConfig } from './types';

export const TOAST_GEO_UNAVAILABLE = 'Geolocation unavailable in this environment';
export const TOAST_GEO_DENIED = 'Location permission denied; select a city instead';
export const TOAST_GEO_UPDATED = 'Location updated';

/**
 * Asks once for the device position and replaces the place of `config` (the
 * record current when asked) with it; method, school and offsets stay.
 */
export function detectDeviceLocation(
  config: PrayerConfig,
  onChange: (config: PrayerConfig) => void,
  onToast: (text: string) => void,
  geolocation: Geolocation | undefined = typeof navigator === 'undefined' ? undefined : navigator.geolocation,
): void {
  if (!geolocation || typeof geolocation.getCurrentPosition !== 'function') {
    onToast(TOAST_GEO_UNAVAILABLE);
    return;
  }
  const denied = () => onToast(TOAST_GEO_DENIED);
  try {
    geolocation.getCurrentPosition((position) => {
      const { latitude, longitude } = position.coords;
      onChange({
        ...config,
        offsets: { ...config.offsets },
        cityName: customCityName(latitude, longitude),
        latitude,
        longitude,
      });
      onToast(TOAST_GEO_UPDATED);
    }, denied);
  } catch {
    denied();
  }
}
