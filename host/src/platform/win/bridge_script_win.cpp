#include "platform/win/bridge_script_win.hpp"

#include "platform/win/app_origin.hpp"

namespace miraq::win {

namespace {

// The engine runs it in frames and foreign pages too, so it first checks where it is. Page
// scripts run after it and may replace the globals it uses; the originals are taken first so no
// replacement ever sees the key. An answer is the HTTP reply of the other platforms: a 2xx
// resolves (JSON, or an ArrayBuffer for octet-stream), any other rejects with the body text.
constexpr std::string_view script_template = R"js((() => {
  'use strict';
  if (window !== window.top || window.location.origin !== '@ORIGIN@') return;
  const webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  const key = '@KEY@';
  const post = webview.postMessage.bind(webview);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const decode = window.atob.bind(window);
  const pending = new Map();
  const take = Map.prototype.get.bind(pending);
  const forget = Map.prototype.delete.bind(pending);
  const remember = Map.prototype.set.bind(pending);
  let next = 1;
  const asText = (error) => (typeof error === 'string' ? error : 'Bridge request failed: ' + String(error));
  const bytesOf = (text) => {
    const raw = decode(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i += 1) bytes[i] = raw.charCodeAt(i);
    return bytes.buffer;
  };
  webview.addEventListener('message', (event) => {
    const answer = event.data;
    if (answer === null || typeof answer !== 'object') return;
    const waiting = take(answer.id);
    if (waiting === undefined) return;
    forget(answer.id);
    try {
      if (answer.status < 200 || answer.status > 299) throw String(answer.body);
      const type = String(answer.type);
      waiting.resolve(type.startsWith('application/octet-stream') ? bytesOf(answer.body) : parse(answer.body));
    } catch (error) {
      waiting.reject(asText(error));
    }
  });
  const invoke = (command, args) =>
    new Promise((resolve, reject) => {
      const id = next;
      next += 1;
      remember(id, { resolve, reject });
      try {
        post({ id, key, command: String(command), args: stringify(args === undefined ? {} : args) });
      } catch (error) {
        forget(id);
        reject(asText(error));
      }
    });
  Object.defineProperty(window, 'miraqNative', {
    value: Object.freeze({ invoke }),
    writable: false,
    enumerable: false,
    configurable: false,
  });
})();
)js";

void replace(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

std::string bridge_user_script(std::string_view key) {
  std::string script(script_template);
  replace(script, "@KEY@", key);
  replace(script, "@ORIGIN@", app_origin);
  return script;
}

}  // namespace miraq::win
