// Low-accuracy solar formulas (Meeus, Astronomical Algorithms). Angles are in
// degrees; trigonometric calls convert at the edge.

const RAD = Math.PI / 180;

export const sinDeg = (x: number): number => Math.sin(x * RAD);
export const cosDeg = (x: number): number => Math.cos(x * RAD);
export const tanDeg = (x: number): number => Math.tan(x * RAD);
export const asinDeg = (x: number): number => Math.asin(x) / RAD;
export const acosDeg = (x: number): number => Math.acos(x) / RAD;
export const atanDeg = (x: number): number => Math.atan(x) / RAD;
export const atan2Deg = (y: number, x: number): number => Math.atan2(y, x) / RAD;

/** x reduced to [0, m). */
export function normalise(x: number, m: number): number {
  return x - m * Math.floor(x / m);
}

/** An angle reduced to [0, 360). */
export function unwind(x: number): number {
  return normalise(x, 360);
}

/** An angle brought into [-180, 180]. */
export function quadrantShift(x: number): number {
  if (x >= -180 && x <= 180) return x;
  return x - 360 * Math.floor(x / 360 + 0.5);
}

/** Julian day of a Gregorian calendar date (month 1-12) at `hours` UT. */
export function julianDay(year: number, month: number, day: number, hours = 0): number {
  const y = month > 2 ? year : year - 1;
  const m = month > 2 ? month : month + 12;
  const d = day + hours / 24;
  const a = Math.trunc(y / 100);
  const b = Math.trunc(2 - a + Math.trunc(a / 4));
  return Math.trunc(365.25 * (y + 4716)) + Math.trunc(30.6001 * (m + 1)) + d + b - 1524.5;
}

/** Julian centuries since J2000.0. */
export function julianCentury(jd: number): number {
  return (jd - 2451545) / 36525;
}

export function meanSolarLongitude(t: number): number {
  return unwind(280.4664567 + 36000.76983 * t + 0.0003032 * t * t);
}

export function meanLunarLongitude(t: number): number {
  return unwind(218.3165 + 481267.8813 * t);
}

export function ascendingLunarNodeLongitude(t: number): number {
  return unwind(125.04452 - 1934.136261 * t + 0.0020708 * t * t + (t * t * t) / 450000);
}

export function meanSolarAnomaly(t: number): number {
  return unwind(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
}

export function solarEquationOfTheCenter(t: number, m: number): number {
  return (1.914602 - 0.004817 * t - 0.000014 * t * t) * sinDeg(m) + (0.019993 - 0.000101 * t) * sinDeg(2 * m) + 0.000289 * sinDeg(3 * m);
}

export function apparentSolarLongitude(t: number, l0: number): number {
  const c = solarEquationOfTheCenter(t, meanSolarAnomaly(t));
  return unwind(l0 + c - 0.00569 - 0.00478 * sinDeg(125.04 - 1934.136 * t));
}

export function meanObliquityOfTheEcliptic(t: number): number {
  return 23.439291 - 0.013004167 * t - 0.0000001639 * t * t + 0.0000005036 * t * t * t;
}

export function apparentObliquityOfTheEcliptic(t: number, e0: number): number {
  return e0 + 0.00256 * cosDeg(125.04 - 1934.136 * t);
}

export function meanSiderealTime(t: number): number {
  const jd = t * 36525 + 2451545;
  return unwind(280.46061837 + 360.98564736629 * (jd - 2451545) + 0.000387933 * t * t - (t * t * t) / 38710000);
}

export function nutationInLongitude(_t: number, l0: number, lp: number, omega: number): number {
  return (
    (-17.2 / 3600) * sinDeg(omega) - (1.32 / 3600) * sinDeg(2 * l0) - (0.23 / 3600) * sinDeg(2 * lp) + (0.21 / 3600) * sinDeg(2 * omega)
  );
}

export function nutationInObliquity(_t: number, l0: number, lp: number, omega: number): number {
  return (9.2 / 3600) * cosDeg(omega) + (0.57 / 3600) * cosDeg(2 * l0) + (0.1 / 3600) * cosDeg(2 * lp) - (0.09 / 3600) * cosDeg(2 * omega);
}

export function altitudeOfCelestialBody(phi: number, delta: number, h: number): number {
  return asinDeg(sinDeg(phi) * sinDeg(delta) + cosDeg(phi) * cosDeg(delta) * cosDeg(h));
}

/** Meeus three-point interpolation; y2 is the day, y1 the day before, y3 the day after. */
export function interpolate(y2: number, y1: number, y3: number, n: number): number {
  const a = y2 - y1;
  const b = y3 - y2;
  const c = b - a;
  return y2 + (n / 2) * (a + b + n * c);
}

/** Same as `interpolate`, for angles that may wrap through 360. */
export function interpolateAngles(y2: number, y1: number, y3: number, n: number): number {
  const a = unwind(y2 - y1);
  const b = unwind(y3 - y2);
  const c = b - a;
  return y2 + (n / 2) * (a + b + n * c);
}

/** Fraction of the day of the transit nearest local mean noon (may fall outside [0, 1)). */
export function approximateTransit(longitude: number, siderealTime: number, rightAscension: number): number {
  const m = normalise((rightAscension - longitude - siderealTime) / 360, 1);
  const noon = normalise((12 - longitude / 15) / 24, 1);
  if (m - noon > 0.5) return m - 1;
  if (noon - m > 0.5) return m + 1;
  return m;
}

/** UT hours of the sun's transit. */
export function correctedTransit(m0: number, longitude: number, siderealTime: number, ra2: number, ra1: number, ra3: number): number {
  const theta = unwind(siderealTime + 360.985647 * m0);
  const alpha = unwind(interpolateAngles(ra2, ra1, ra3, m0));
  const h = quadrantShift(theta + longitude - alpha);
  const dm = h / -360;
  return (m0 + dm) * 24;
}

/** UT hours at which the sun's centre stands at altitude h0; NaN when it never does. */
export function correctedHourAngle(
  m0: number,
  h0: number,
  coordinates: { latitude: number; longitude: number },
  afterTransit: boolean,
  siderealTime: number,
  ra2: number,
  ra1: number,
  ra3: number,
  dec2: number,
  dec1: number,
  dec3: number,
): number {
  const phi = coordinates.latitude;
  const lon = coordinates.longitude;
  const q = (sinDeg(h0) - sinDeg(phi) * sinDeg(dec2)) / (cosDeg(phi) * cosDeg(dec2));
  if (!(q >= -1 && q <= 1)) return NaN;
  const h0Hour = acosDeg(q);
  const m = afterTransit ? m0 + h0Hour / 360 : m0 - h0Hour / 360;
  const theta = unwind(siderealTime + 360.985647 * m);
  const alpha = unwind(interpolateAngles(ra2, ra1, ra3, m));
  const delta = interpolate(dec2, dec1, dec3, m);
  const hAngle = theta + lon - alpha;
  const h = altitudeOfCelestialBody(phi, delta, hAngle);
  const dm = (h - h0) / (360 * cosDeg(delta) * cosDeg(phi) * sinDeg(hAngle));
  return (m + dm) * 24;
}
