import { Rounding } from './localCalendar';

/** Asr school. */
export const Madhab = { Shafi: 'shafi', Hanafi: 'hanafi' } as const;
export type Madhab = (typeof Madhab)[keyof typeof Madhab];

/** Shadow length factor of the Asr school. */
export function shadowFactor(madhab: Madhab): number {
  return madhab === Madhab.Hanafi ? 2 : 1;
}

/** Where the safe Fajr and Isha bounds of short nights come from. */
export const HighLatitudeRule = {
  MiddleOfTheNight: 'MiddleOfTheNight',
  SeventhOfTheNight: 'SeventhOfTheNight',
  TwilightAngle: 'TwilightAngle',
} as const;
export type HighLatitudeRule = (typeof HighLatitudeRule)[keyof typeof HighLatitudeRule];

/** Minutes per time, keyed like the prayer rows. */
export interface TimeAdjustments {
  fajr: number;
  sunrise: number;
  dhuhr: number;
  asr: number;
  maghrib: number;
  isha: number;
}

export function zeroAdjustments(): TimeAdjustments {
  return { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 };
}

/** Everything one computation of the day's times depends on besides place and date. */
export class CalculationParameters {
  /** "MoonsightingCommittee" switches on the seasonal twilight rules. */
  method: string;
  fajrAngle = 0;
  ishaAngle = 0;
  /** Minutes after sunset; when > 0 it replaces the Isha angle. */
  ishaInterval = 0;
  /** When non-zero, Maghrib may move to this depression. */
  maghribAngle = 0;
  madhab: Madhab = Madhab.Shafi;
  highLatitudeRule: HighLatitudeRule = HighLatitudeRule.MiddleOfTheNight;
  /** The user's offsets. */
  adjustments: TimeAdjustments = zeroAdjustments();
  /** The method's own offsets, added to the user's. */
  methodAdjustments: TimeAdjustments = zeroAdjustments();
  rounding: Rounding = Rounding.Nearest;

  constructor(method: string, init: Partial<Omit<CalculationParameters, 'method' | 'nightPortions'>> = {}) {
    this.method = method;
    Object.assign(this, init);
  }

  /** Share of the night used for the safe Fajr and safe Isha. */
  nightPortions(): { fajr: number; isha: number } {
    switch (this.highLatitudeRule) {
      case HighLatitudeRule.SeventhOfTheNight:
        return { fajr: 1 / 7, isha: 1 / 7 };
      case HighLatitudeRule.TwilightAngle:
        return { fajr: this.fajrAngle / 60, isha: this.ishaAngle / 60 };
      default:
        return { fajr: 1 / 2, isha: 1 / 2 };
    }
  }
}
