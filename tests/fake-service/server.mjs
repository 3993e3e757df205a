// A local stand-in for the Quran content service (API v4) on 127.0.0.1, with switches for faults.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { loadBuiltInData } from './data.mjs';
import { answer } from './answers.mjs';

let sharedData = null;
let sharedDataDir = null;

function dataFor(dataDir) {
  if (!sharedData || sharedDataDir !== dataDir) {
    sharedData = loadBuiltInData(dataDir);
    sharedDataDir = dataDir;
  }
  return sharedData;
}

function matches(pattern, pathname) {
  if (pattern instanceof RegExp) return pattern.test(pathname);
  return pattern.endsWith('*') ? pathname.startsWith(pattern.slice(0, -1)) : pathname === pattern;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function sendFile(req, res, path, type) {
  const size = statSync(path).size;
  const headers = { 'Content-Type': type, 'Accept-Ranges': 'bytes' };
  const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range ?? '');
  if (range && (range[1] || range[2])) {
    let start = range[1] ? Number(range[1]) : size - Number(range[2]);
    let end = range[1] && range[2] ? Math.min(Number(range[2]), size - 1) : size - 1;
    start = Math.max(0, start);
    if (start >= size || start > end) {
      res.writeHead(416, { ...headers, 'Content-Range': `bytes */${size}` });
      res.end();
      return;
    }
    res.writeHead(206, { ...headers, 'Content-Range': `bytes ${start}-${end}/${size}`, 'Content-Length': end - start + 1 });
    if (req.method === 'HEAD') res.end();
    else createReadStream(path, { start, end }).pipe(res);
    return;
  }
  res.writeHead(200, { ...headers, 'Content-Length': size });
  if (req.method === 'HEAD') res.end();
  else createReadStream(path).pipe(res);
}

/**
 * Starts the fake. Options: `port` (0 picks a free one), `host`, `dataDir` (the generated
 * built-in data), `faults` (list of [path pattern, fault]), `perPageLimit` (clamp per_page),
 * `protocolRelativeAudio` (audio URLs without a scheme), `audioOrigin` (where audio URLs point),
 * `bareAudio` (recitations without the MP3 Info header that states their length), `indopakText`
 * (IndoPak text by verse key, given to those verses and, split at spaces, to their words).
 * A fault is { status }, { delayMs }, { drop: true } or a mix; a pattern is an exact path,
 * a prefix ending in "*", or a RegExp, matched against the path without its query.
 */
export async function startFakeService(options = {}) {
  const data = dataFor(options.dataDir);
  const host = options.host ?? '127.0.0.1';
  let faults = [...(options.faults ?? [])];
  const requests = [];
  const sockets = new Set();
  const settings = {
    perPageLimit: options.perPageLimit ?? null,
    protocolRelativeAudio: options.protocolRelativeAudio ?? false,
    audioOrigin: options.audioOrigin ?? null,
    bareAudio: options.bareAudio ?? false,
    indopakText: options.indopakText ?? {},
    origin: '',
  };

  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://fake.invalid');
    requests.push({
      method: req.method,
      path: url.pathname,
      search: url.search,
      url: req.url,
      range: req.headers.range ?? null,
      at: Date.now(),
    });
    // The page calls from its own origin, so every answer allows any origin, as the service does.
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.setHeader('Access-Control-Expose-Headers', 'Content-Length, Content-Range');
    if (req.method === 'OPTIONS') {
      res.writeHead(204, { 'Access-Control-Allow-Methods': 'GET, HEAD', 'Access-Control-Allow-Headers': '*' });
      res.end();
      return;
    }
    const fault = faults.find(([pattern]) => matches(pattern, url.pathname))?.[1];
    if (fault?.delayMs) await sleep(fault.delayMs);
    if (fault?.drop) {
      req.socket.destroy();
      return;
    }
    if (fault?.json !== undefined) {
      // A well-formed answer with the wrong records in it.
      const body = JSON.stringify(fault.json);
      res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(body) });
      res.end(body);
      return;
    }
    if (fault?.status) {
      res.writeHead(fault.status, { 'Content-Type': 'application/json; charset=utf-8' });
      res.end(JSON.stringify({ status: fault.status, error: 'Injected fault' }));
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    try {
      const out = await answer(data, settings, url.pathname, url.searchParams);
      if (out.file) {
        sendFile(req, res, out.file, out.type);
      } else if (out.bytes) {
        res.writeHead(out.status, { 'Content-Type': out.type, 'Content-Length': out.bytes.length });
        res.end(req.method === 'HEAD' ? undefined : out.bytes);
      } else {
        const body = JSON.stringify(out.json);
        res.writeHead(out.status, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(body) });
        res.end(req.method === 'HEAD' ? undefined : body);
      }
    } catch (error) {
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(String(error?.stack ?? error));
    }
  });
  // A client reuses an idle connection while the server may be closing it at its idle limit;
  // on a busy machine the two meet and the next request fails with a reset. The fake therefore
  // keeps idle connections longer than any client does; stopping closes them anyway.
  server.keepAliveTimeout = 120_000;
  server.headersTimeout = 121_000;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });

  const listen = (port) =>
    new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(port, host, () => {
        server.off('error', reject);
        resolve(server.address().port);
      });
    });
  const port = await listen(options.port ?? 0);
  const origin = `http://${host}:${port}`;
  settings.origin = origin;
  let listening = true;

  const stop = () =>
    new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      if (!listening) return resolve();
      listening = false;
      server.close(() => resolve());
    });

  return {
    /** The fake's `quranApiBase`. */
    url: `${origin}/api/v4`,
    /** Scheme, host and port: the fake's `wordAudioBase` and `mushafFontBase`. */
    origin,
    port,
    /** Every request received, in order: { method, path, search, url }. */
    requests,
    clearRequests: () => requests.splice(0),
    setFault: (pattern, fault) => {
      faults = faults.filter(([p]) => String(p) !== String(pattern));
      if (fault) faults.unshift([pattern, fault]);
    },
    clearFaults: () => {
      faults = [];
    },
    setOption: (name, value) => {
      settings[name] = value;
    },
    /** Stops listening and cuts open connections: requests then fail to connect. */
    goAway: stop,
    /** Listens again on the same port after goAway. */
    comeBack: async () => {
      if (listening) return;
      await listen(port);
      listening = true;
    },
    close: stop,
  };
}
