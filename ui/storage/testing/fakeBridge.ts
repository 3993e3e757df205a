import type { NativeBridge } from '../bridge';

export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
}

type Answer = (args: Record<string, unknown>) => unknown;

/**
 * A stand-in for the host's injected bridge: records every call and answers from a table of
 * handlers; a handler that throws a string rejects with that text, as the host does.
 */
export function installFakeBridge(handlers: Record<string, Answer> = {}) {
  const calls: BridgeCall[] = [];
  const bridge: NativeBridge = {
    invoke(command, args = {}) {
      const record = args as Record<string, unknown>;
      calls.push({ command, args: record });
      const handler = handlers[command];
      if (!handler) return Promise.reject(`Unknown command ${command}`);
      try {
        return Promise.resolve(handler(record));
      } catch (err) {
        return Promise.reject(err);
      }
    },
  };
  window.miraqNative = Object.freeze(bridge);
  return {
    calls,
    handlers,
    uninstall() {
      delete window.miraqNative;
    },
  };
}
