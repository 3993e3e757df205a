import type { AmbientSound } from '../appearance/settings';

/** The ambient backgrounds; "none" is silence. */
export type AmbientPreset = AmbientSound;

/** Length of the generated noise loop. */
const NOISE_SECONDS = 3;
/** Time constant of a volume glide. */
const VOLUME_GLIDE_SEC = 0.08;

interface FilterRecipe {
  type: BiquadFilterType;
  frequencyHz: number;
  q: number;
}

const FILTERS: Record<'rain' | 'wind' | 'night', FilterRecipe> = {
  rain: { type: 'bandpass', frequencyHz: 900, q: 0.45 },
  wind: { type: 'lowpass', frequencyHz: 340, q: 0.7 },
  night: { type: 'lowpass', frequencyHz: 180, q: 0.5 },
};

/** Node gain for a volume setting 0..1; never exactly 0, which some engines refuse to glide from. */
export function ambientGain(volume: number): number {
  return Math.max(0.001, volume * 0.25);
}

function filterFor(preset: AmbientPreset): FilterRecipe {
  return preset === 'rain' || preset === 'wind' ? FILTERS[preset] : FILTERS.night;
}

/** Three leaky integrations of white noise: a soft, slowly moving texture once filtered. */
export function fillNoise(samples: Float32Array, random: () => number = Math.random): void {
  let a = 0;
  let b = 0;
  let c = 0;
  for (let i = 0; i < samples.length; i++) {
    const w = random() * 2 - 1;
    a = 0.997 * a + 0.029 * w;
    b = 0.985 * b + 0.032 * w;
    c = 0.95 * c + 0.048 * w;
    samples[i] = (a + b + c + 0.018 * w) * 0.4;
  }
}

type ContextFactory = () => AudioContext | null;

function defaultContextFactory(): AudioContext | null {
  const g = globalThis as { AudioContext?: new () => AudioContext; webkitAudioContext?: new () => AudioContext };
  const Ctor = g.AudioContext ?? g.webkitAudioContext;
  return Ctor ? new Ctor() : null;
}

/**
 * Loops a filtered noise under the recitation. One context is opened on first use and kept;
 * the noise is generated once per preset change, and volume changes only glide the gain.
 */
export class AmbientSoundscape {
  private ctx: AudioContext | null = null;
  private source: AudioBufferSourceNode | null = null;
  private filter: BiquadFilterNode | null = null;
  private gain: GainNode | null = null;
  private activePreset: AmbientPreset = 'none';

  constructor(private readonly createContext: ContextFactory = defaultContextFactory) {}

  get preset(): AmbientPreset {
    return this.activePreset;
  }

  setAmbient(preset: AmbientPreset, volume: number): void {
    if (preset === 'none') {
      this.stopNodesOnly();
      this.activePreset = 'none';
      return;
    }
    try {
      this.ctx ??= this.createContext();
      const ctx = this.ctx;
      if (!ctx) return;
      if (ctx.state === 'suspended') ctx.resume().catch(() => undefined);
      if (preset !== this.activePreset) {
        this.stopNodesOnly();
        this.startPreset(preset, volume);
        this.activePreset = preset;
        return;
      }
      this.setVolume(volume);
    } catch {
      // Without working audio the background stays silent.
    }
  }

  /**
   * Called from a user's press: an engine that opened the context suspended (before any gesture,
   * as at a start with a stored sound) lets it sound only from such a press.
   */
  resumeOnGesture(): void {
    if (this.ctx?.state === 'suspended') this.ctx.resume().catch(() => undefined);
  }

  setVolume(volume: number): void {
    if (!this.ctx || !this.gain) return;
    this.gain.gain.setTargetAtTime(ambientGain(volume), this.ctx.currentTime, VOLUME_GLIDE_SEC);
  }

  startPreset(preset: AmbientPreset, volume: number): void {
    const ctx = this.ctx;
    if (!ctx) return;
    const buffer = ctx.createBuffer(1, Math.round(ctx.sampleRate * NOISE_SECONDS), ctx.sampleRate);
    fillNoise(buffer.getChannelData(0));
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    const recipe = filterFor(preset);
    const filter = ctx.createBiquadFilter();
    filter.type = recipe.type;
    filter.frequency.value = recipe.frequencyHz;
    filter.Q.value = recipe.q;
    const gain = ctx.createGain();
    gain.gain.value = ambientGain(volume);
    source.connect(filter);
    filter.connect(gain);
    gain.connect(ctx.destination);
    source.start();
    this.source = source;
    this.filter = filter;
    this.gain = gain;
  }

  stopNodesOnly(): void {
    try {
      this.source?.stop();
    } catch {
      /* a source that never started cannot stop; it is disconnected below anyway */
    }
    for (const node of [this.source, this.filter, this.gain]) {
      try {
        node?.disconnect();
      } catch {
        /* already detached */
      }
    }
    this.source = null;
    this.filter = null;
    this.gain = null;
  }

  stop(): void {
    this.stopNodesOnly();
  }
}

/** The one ambient synthesiser of the front end; it opens no audio context until a sound is set. */
export const ambientSoundscape = new AmbientSoundscape();
