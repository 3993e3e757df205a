import { describe, expect, it } from 'vitest';
import { defaultSettings, playbackSpeeds, validPlaybackSpeed } from './settings';

describe('stored playback speed', () => {
  it('plays an offered speed as stored and anything else at 1', () => {
    for (const speed of playbackSpeeds) expect(validPlaybackSpeed(speed)).toBe(speed);
    for (const wrong of [0, 0.6, 2.5, -1, Number.NaN, '1.5', null, undefined]) expect(validPlaybackSpeed(wrong)).toBe(1);
    expect(validPlaybackSpeed(defaultSettings().playbackSpeed)).toBe(1);
  });
});
