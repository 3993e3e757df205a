// A static file server on 127.0.0.1 for browser tests of the built site; nothing is cached.
//   const site = await startStaticServer({ root: 'build/site' });
//   ... page.goto(site.url + '/') ...; await site.close();
// `beforeServe(pathname)` may return a promise to hold a response back (for example a style
// sheet), which lets a test look at the page before that file arrives.
import { startStaticSite } from '../../../tools/serve-web/staticSite.mjs';

export function startStaticServer({ root, beforeServe } = {}) {
  return startStaticSite({ root, beforeServe, headersFor: () => ({ 'Cache-Control': 'no-store' }) });
}
