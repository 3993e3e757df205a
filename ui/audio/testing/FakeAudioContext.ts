// A minimal stand-in for the Web Audio context: records what was built and scheduled.

export interface ParamCall {
  method: string;
  args: number[];
}

export class FakeParam {
  value = 0;
  calls: ParamCall[] = [];
  setValueAtTime(v: number, t: number) {
    this.value = v;
    this.calls.push({ method: 'setValueAtTime', args: [v, t] });
  }
  exponentialRampToValueAtTime(v: number, t: number) {
    this.calls.push({ method: 'exponentialRampToValueAtTime', args: [v, t] });
  }
  setTargetAtTime(v: number, t: number, c: number) {
    this.calls.push({ method: 'setTargetAtTime', args: [v, t, c] });
  }
}

export class FakeNode {
  connectedTo: unknown[] = [];
  disconnected = false;
  constructor(readonly kind: string) {}
  connect(target: unknown) {
    this.connectedTo.push(target);
    return target;
  }
  disconnect() {
    this.disconnected = true;
  }
}

export class FakeGain extends FakeNode {
  gain = new FakeParam();
  constructor() {
    super('gain');
  }
}

export class FakeOscillator extends FakeNode {
  type = 'sine';
  frequency = new FakeParam();
  startedAt: number | null = null;
  stoppedAt: number | null = null;
  constructor() {
    super('oscillator');
  }
  start(t = 0) {
    this.startedAt = t;
  }
  stop(t = 0) {
    this.stoppedAt = t;
  }
}

export class FakeBiquad extends FakeNode {
  type = 'lowpass';
  frequency = new FakeParam();
  Q = new FakeParam();
  constructor() {
    super('biquad');
  }
}

export class FakeBuffer {
  private data: Float32Array;
  constructor(
    readonly numberOfChannels: number,
    readonly length: number,
    readonly sampleRate: number,
  ) {
    this.data = new Float32Array(length);
  }
  get duration() {
    return this.length / this.sampleRate;
  }
  getChannelData() {
    return this.data;
  }
}

export class FakeBufferSource extends FakeNode {
  buffer: FakeBuffer | null = null;
  loop = false;
  started = false;
  stopped = false;
  failStop = false;
  constructor() {
    super('bufferSource');
  }
  start() {
    this.started = true;
  }
  stop() {
    if (this.failStop) throw new Error('InvalidStateError');
    this.stopped = true;
  }
}

export class FakeAudioContext {
  static instances: FakeAudioContext[] = [];
  currentTime = 1.5;
  sampleRate = 8000;
  state: 'running' | 'suspended' | 'closed' = 'running';
  destination = new FakeNode('destination');
  oscillators: FakeOscillator[] = [];
  gains: FakeGain[] = [];
  filters: FakeBiquad[] = [];
  sources: FakeBufferSource[] = [];
  resumeCalls = 0;
  constructor() {
    FakeAudioContext.instances.push(this);
  }
  createOscillator() {
    const n = new FakeOscillator();
    this.oscillators.push(n);
    return n;
  }
  createGain() {
    const n = new FakeGain();
    this.gains.push(n);
    return n;
  }
  createBiquadFilter() {
    const n = new FakeBiquad();
    this.filters.push(n);
    return n;
  }
  createBuffer(channels: number, length: number, rate: number) {
    return new FakeBuffer(channels, length, rate);
  }
  createBufferSource() {
    const n = new FakeBufferSource();
    this.sources.push(n);
    return n;
  }
  resume() {
    this.resumeCalls += 1;
    this.state = 'running';
    return Promise.resolve();
  }
  close() {
    this.state = 'closed';
    return Promise.resolve();
  }
}

/** Installs the fake as the global AudioContext; answers a function restoring the previous one. */
export function installFakeAudioContext(): () => void {
  const g = globalThis as { AudioContext?: unknown };
  const previous = g.AudioContext;
  FakeAudioContext.instances = [];
  g.AudioContext = FakeAudioContext;
  return () => {
    g.AudioContext = previous;
  };
}
