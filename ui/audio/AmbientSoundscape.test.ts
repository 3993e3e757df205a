import { describe, expect, it } from 'vitest';
import { AmbientSoundscape, ambientGain, fillNoise } from './AmbientSoundscape';
import { FakeAudioContext } from './testing/FakeAudioContext';

function soundscape() {
  const contexts: FakeAudioContext[] = [];
  const ambient = new AmbientSoundscape(() => {
    const ctx = new FakeAudioContext();
    contexts.push(ctx);
    return ctx as unknown as AudioContext;
  });
  return { ambient, contexts };
}

describe('AmbientSoundscape', () => {
  it.each([
    { volume: 0, gain: 0.001 },
    { volume: 0.45, gain: 0.1125 },
    { volume: 1, gain: 0.25 },
  ])('maps volume $volume to gain $gain', ({ volume, gain }) => {
    expect(ambientGain(volume)).toBeCloseTo(gain, 10);
    const { ambient, contexts } = soundscape();
    ambient.setAmbient('rain', volume);
    expect(contexts[0].gains[0].gain.value).toBeCloseTo(gain, 10);
  });

  it.each([
    { preset: 'rain' as const, type: 'bandpass', hz: 900, q: 0.45 },
    { preset: 'wind' as const, type: 'lowpass', hz: 340, q: 0.7 },
    { preset: 'night' as const, type: 'lowpass', hz: 180, q: 0.5 },
  ])('builds $preset as a looping 3 s noise through a $type filter', ({ preset, type, hz, q }) => {
    const { ambient, contexts } = soundscape();
    ambient.setAmbient(preset, 0.45);
    const ctx = contexts[0];
    const [source] = ctx.sources;
    const [filter] = ctx.filters;
    const [gain] = ctx.gains;
    expect(source.loop).toBe(true);
    expect(source.started).toBe(true);
    expect(source.buffer?.length).toBe(3 * ctx.sampleRate);
    expect(source.buffer?.numberOfChannels).toBe(1);
    expect({ type: filter.type, hz: filter.frequency.value, q: filter.Q.value }).toEqual({ type, hz, q });
    expect(source.connectedTo).toEqual([filter]);
    expect(filter.connectedTo).toEqual([gain]);
    expect(gain.connectedTo).toEqual([ctx.destination]);
    expect(ambient.preset).toBe(preset);
  });

  it('glides the gain for the same preset and restarts for another, on one context', () => {
    const { ambient, contexts } = soundscape();
    ambient.setAmbient('rain', 0.45);
    const ctx = contexts[0];
    ctx.currentTime = 4;
    ambient.setAmbient('rain', 0.8);
    expect(ctx.sources).toHaveLength(1);
    expect(ctx.gains[0].gain.calls).toEqual([{ method: 'setTargetAtTime', args: [0.2, 4, 0.08] }]);
    ambient.setAmbient('wind', 0.8);
    expect(ctx.sources).toHaveLength(2);
    expect(ctx.sources[0].stopped).toBe(true);
    expect(ctx.sources[0].disconnected && ctx.filters[0].disconnected && ctx.gains[0].disconnected).toBe(true);
    expect(contexts).toHaveLength(1);
  });

  it('tears the nodes down on "none" but keeps the context, and resumes a suspended one', () => {
    const { ambient, contexts } = soundscape();
    ambient.setAmbient('night', 0.5);
    ctxSuspend(contexts[0]);
    ambient.setAmbient('none', 0.5);
    expect(contexts[0].sources[0].stopped).toBe(true);
    expect(contexts[0].state).not.toBe('closed');
    expect(ambient.preset).toBe('none');
    ambient.setVolume(0.9);
    expect(contexts[0].gains[0].gain.calls).toEqual([]);
    ambient.setAmbient('night', 0.5);
    expect(contexts[0].resumeCalls).toBe(1);
    expect(contexts[0].sources).toHaveLength(2);
  });

  it('disconnects a source that refuses to stop', () => {
    const { ambient, contexts } = soundscape();
    ambient.setAmbient('rain', 0.5);
    contexts[0].sources[0].failStop = true;
    expect(() => ambient.stop()).not.toThrow();
    expect(contexts[0].sources[0].disconnected).toBe(true);
  });

  it('stays silent without audio support', () => {
    const ambient = new AmbientSoundscape(() => null);
    expect(() => ambient.setAmbient('rain', 0.5)).not.toThrow();
    expect(() => ambient.setVolume(0.5)).not.toThrow();
  });

  it('fills a bounded noise from the three integrators', () => {
    const samples = new Float32Array(24_000);
    let seed = 1;
    fillNoise(samples, () => (seed = (seed * 16807) % 2147483647) / 2147483647);
    const peak = samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    expect(peak).toBeGreaterThan(0.01);
    expect(peak).toBeLessThan(1);
    const constant = new Float32Array(3);
    fillNoise(constant, () => 1);
    // w = 1: a = 0.029, b = 0.032, c = 0.048, sample (0.109 + 0.018) × 0.4.
    expect(constant[0]).toBeCloseTo(0.0508, 6);
  });
});

function ctxSuspend(ctx: FakeAudioContext) {
  ctx.state = 'suspended';
}
