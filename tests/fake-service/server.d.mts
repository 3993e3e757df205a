// Types of the fake content service for TypeScript tests.

export interface Fault {
  status?: number;
  delayMs?: number;
  drop?: boolean;
  /** Answered as the whole body with status 200, in place of the fake's own answer. */
  json?: unknown;
}

export type PathPattern = string | RegExp;

export interface FakeServiceOptions {
  port?: number;
  host?: string;
  dataDir?: string;
  faults?: [PathPattern, Fault][];
  perPageLimit?: number | null;
  protocolRelativeAudio?: boolean;
  audioOrigin?: string | null;
  bareAudio?: boolean;
  /** IndoPak text by verse key, given to those verses and, split at spaces, to their words. */
  indopakText?: Record<string, string>;
}

export interface FakeRequest {
  method: string;
  path: string;
  search: string;
  url: string;
}

export interface FakeService {
  /** The fake's `quranApiBase`, e.g. http://127.0.0.1:PORT/api/v4. */
  url: string;
  /** Scheme, host and port: the fake's `wordAudioBase` and `mushafFontBase`. */
  origin: string;
  port: number;
  requests: FakeRequest[];
  clearRequests(): FakeRequest[];
  setFault(pattern: PathPattern, fault: Fault | null): void;
  clearFaults(): void;
  setOption(name: 'perPageLimit' | 'protocolRelativeAudio' | 'audioOrigin' | 'bareAudio' | 'indopakText', value: unknown): void;
  goAway(): Promise<void>;
  comeBack(): Promise<void>;
  close(): Promise<void>;
}

export function startFakeService(options?: FakeServiceOptions): Promise<FakeService>;
