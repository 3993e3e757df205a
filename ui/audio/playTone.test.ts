import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { playTone } from './playTone';
import { FakeAudioContext, installFakeAudioContext } from './testing/FakeAudioContext';

describe('playTone', () => {
  let restore: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    restore = installFakeAudioContext();
  });
  afterEach(() => {
    restore();
    vi.useRealTimers();
  });

  it('plays a fading sine chime on a fresh context and closes it after 450 ms', () => {
    playTone(660);
    playTone();
    expect(FakeAudioContext.instances).toHaveLength(2);
    const [ctx, second] = FakeAudioContext.instances;
    const osc = ctx.oscillators[0];
    const gain = ctx.gains[0];
    const t0 = ctx.currentTime;
    expect(osc.type).toBe('sine');
    expect(osc.frequency.value).toBe(660);
    expect(second.oscillators[0].frequency.value).toBe(528);
    expect(gain.gain.calls).toEqual([
      { method: 'setValueAtTime', args: [0.08, t0] },
      { method: 'exponentialRampToValueAtTime', args: [0.0001, t0 + 0.35] },
    ]);
    expect(osc.connectedTo).toEqual([gain]);
    expect(gain.connectedTo).toEqual([ctx.destination]);
    expect(osc.startedAt).toBe(t0);
    expect(osc.stoppedAt).toBeCloseTo(t0 + 0.36);
    vi.advanceTimersByTime(449);
    expect(ctx.state).toBe('running');
    vi.advanceTimersByTime(1);
    expect(ctx.state).toBe('closed');
  });

  it('returns quietly where audio is unavailable or fails', () => {
    const g = globalThis as { AudioContext?: unknown };
    g.AudioContext = undefined;
    expect(() => playTone()).not.toThrow();
    g.AudioContext = class {
      constructor() {
        throw new Error('NotSupportedError');
      }
    };
    expect(() => playTone()).not.toThrow();
    g.AudioContext = class extends FakeAudioContext {
      override createOscillator(): never {
        throw new Error('broken');
      }
    };
    expect(() => playTone()).not.toThrow();
    expect(FakeAudioContext.instances.at(-1)?.state).toBe('closed');
  });
});
