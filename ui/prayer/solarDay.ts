import {
  approximateTransit,
  apparentObliquityOfTheEcliptic,
  apparentSolarLongitude,
  ascendingLunarNodeLongitude,
  asinDeg,
  atan2Deg,
  atanDeg,
  correctedHourAngle,
  correctedTransit,
  cosDeg,
  julianCentury,
  julianDay,
  meanLunarLongitude,
  meanObliquityOfTheEcliptic,
  meanSiderealTime,
  meanSolarLongitude,
  nutationInLongitude,
  nutationInObliquity,
  sinDeg,
  tanDeg,
  unwind,
} from './astronomy';
import { deviceCalendar, type LocalCalendar } from './localCalendar';

export interface Coordinates {
  latitude: number;
  longitude: number;
}

/** The sun's equatorial position and the sidereal time for one Julian day. */
export class SunPosition {
  readonly declination: number;
  readonly rightAscension: number;
  /** Apparent sidereal time at Greenwich, deliberately not unwound. */
  readonly apparentSiderealTime: number;

  constructor(jd: number) {
    const t = julianCentury(jd);
    const l0 = meanSolarLongitude(t);
    const lp = meanLunarLongitude(t);
    const omega = ascendingLunarNodeLongitude(t);
    const lambda = apparentSolarLongitude(t, l0);
    const theta0 = meanSiderealTime(t);
    const dPsi = nutationInLongitude(t, l0, lp, omega);
    const dEpsilon = nutationInObliquity(t, l0, lp, omega);
    const epsilon0 = meanObliquityOfTheEcliptic(t);
    const epsilon = apparentObliquityOfTheEcliptic(t, epsilon0);
    this.declination = asinDeg(sinDeg(epsilon) * sinDeg(lambda));
    this.rightAscension = unwind(atan2Deg(cosDeg(epsilon) * sinDeg(lambda), cosDeg(lambda)));
    this.apparentSiderealTime = theta0 + dPsi * cosDeg(epsilon0 + dEpsilon);
  }
}

/** Altitude of the sun's centre at rising and setting, refraction included. */
const RISE_SET_ALTITUDE = -50 / 60;

/** Transit, sunrise and sunset of one local date at one place, as UT hours on that date. */
export class SolarDay {
  readonly observer: Coordinates;
  readonly solar: SunPosition;
  readonly prevSolar: SunPosition;
  readonly nextSolar: SunPosition;
  readonly approxTransit: number;
  readonly transit: number;
  readonly sunrise: number;
  readonly sunset: number;

  constructor(date: number | Date, coordinates: Coordinates, calendar: LocalCalendar = deviceCalendar) {
    const f = calendar.fields(+date);
    const jd = julianDay(f.year, f.month, f.day, 0);
    this.observer = coordinates;
    this.solar = new SunPosition(jd);
    this.prevSolar = new SunPosition(jd - 1);
    this.nextSolar = new SunPosition(jd + 1);
    const lon = coordinates.longitude;
    this.approxTransit = approximateTransit(lon, this.solar.apparentSiderealTime, this.solar.rightAscension);
    this.transit = correctedTransit(
      this.approxTransit,
      lon,
      this.solar.apparentSiderealTime,
      this.solar.rightAscension,
      this.prevSolar.rightAscension,
      this.nextSolar.rightAscension,
    );
    this.sunrise = this.hourAngle(RISE_SET_ALTITUDE, false);
    this.sunset = this.hourAngle(RISE_SET_ALTITUDE, true);
  }

  /** UT hours when the sun stands at `angle` degrees altitude; NaN when it never does. */
  hourAngle(angle: number, afterTransit: boolean): number {
    return correctedHourAngle(
      this.approxTransit,
      angle,
      this.observer,
      afterTransit,
      this.solar.apparentSiderealTime,
      this.solar.rightAscension,
      this.prevSolar.rightAscension,
      this.nextSolar.rightAscension,
      this.solar.declination,
      this.prevSolar.declination,
      this.nextSolar.declination,
    );
  }

  /** UT hours of Asr: a shadow `shadowFactor` times the object plus its noon shadow. */
  afternoon(shadowFactor: number): number {
    const t = Math.abs(this.observer.latitude - this.solar.declination);
    const altitude = atanDeg(1 / (shadowFactor + tanDeg(t)));
    return this.hourAngle(altitude, true);
  }
}
