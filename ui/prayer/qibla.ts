import { atan2Deg, cosDeg, sinDeg, tanDeg, unwind } from './astronomy';
import type { Coordinates } from './solarDay';

/** The Kaaba, to which the qibla points. */
export const KAABA: Coordinates = Object.freeze({ latitude: 21.4225241, longitude: 39.8261818 });

/** Initial great-circle course to the Kaaba, degrees clockwise from true north, in [0, 360). */
export function qiblaBearing(coordinates: Coordinates): number {
  const dLon = KAABA.longitude - coordinates.longitude;
  const phi = coordinates.latitude;
  return unwind(atan2Deg(sinDeg(dLon), cosDeg(phi) * tanDeg(KAABA.latitude) - sinDeg(phi) * cosDeg(dLon)));
}
