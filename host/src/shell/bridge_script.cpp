/*
 * Builds the script that gives a page its window.miraqNative object by filling placeholders in a
 * fixed template. Its invoke function posts a command's arguments as JSON with the key in a
 * header, then returns parsed JSON or an ArrayBuffer, or throws a string. The object is frozen and
 * its property cannot be redefined, so later scripts cannot swap its functions.
 */
#include "shell/bridge_script.hpp"

#include "app/identity.hpp"
#include "shell/bridge_guard.hpp"

namespace miraq::shell {

namespace {

// Page scripts run after this one and may replace fetch or JSON; the originals are taken
// first so no replacement ever sees the key. Bodies are strings: Blob and FormData bodies
// crash WebKitGTK's custom-scheme handler.
constexpr std::string_view script_template = R"js((() => {
  'use strict';
  const key = '@KEY@';
  const base = '@BASE@/';
  const header = '@HEADER@';
  const savedAudioBase = '@SAVED_AUDIO@';
  const savedSurahBase = '@SAVED_SURAH@';
  const post = window.fetch.bind(window);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const encode = encodeURIComponent;
  const asText = (error) => (typeof error === 'string' ? error : 'Bridge request failed: ' + String(error));
  const invoke = (command, args) =>
    post(base + encode(String(command)), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', [header]: key },
      body: stringify(args === undefined ? {} : args),
    })
      .then(async (response) => {
        if (!response.ok) throw await response.text();
        const type = response.headers.get('Content-Type') || '';
        if (type.startsWith('application/octet-stream')) return response.arrayBuffer();
        return parse(await response.text());
      })
      .catch((error) => {
        throw asText(error);
      });
  // A saved recitation as a media source the engine reads in ranges as it plays; hosts
  // without a listener leave it out and the page reads the file through invoke.
  const savedAudioUrl = (reciterId, chapterId) =>
    savedAudioBase + encode(String(reciterId)) + '/' + encode(String(chapterId));
  // A saved chapter's bundle in one piece; the page falls back to get_offline_surah without it.
  const savedSurahUrl = (reciterId, chapterId) =>
    savedSurahBase + encode(String(reciterId)) + '/' + encode(String(chapterId));
  const api = { invoke };
  if (savedAudioBase) api.savedAudioUrl = savedAudioUrl;
  if (savedSurahBase) api.savedSurahUrl = savedSurahUrl;
  Object.defineProperty(window, 'miraqNative', {
    value: Object.freeze(api),
    writable: false,
    enumerable: false,
    configurable: false,
  });
})();
)js";

// Changes only the first match, so each placeholder must appear once in the template. A missing
// one is passed over silently.
void replace(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

// Values go between single quotes without escaping, so none may hold a quote, a backslash or a
// line break; a key of hex digits fits. An empty saved_audio_base or saved_surah_base makes the
// script leave that URL function out of the object.
std::string bridge_user_script(std::string_view key, std::string_view saved_audio_base,
                               std::string_view saved_surah_base) {
  std::string script(script_template);
  replace(script, "@KEY@", key);
  replace(script, "@SAVED_AUDIO@", saved_audio_base);
  replace(script, "@SAVED_SURAH@", saved_surah_base);
  // The template adds the slash after the origin itself. Each search also sees the values already
  // put in, so none of them may contain a placeholder that is replaced later.
  replace(script, "@BASE@", app::bridge_origin);
  replace(script, "@HEADER@", bridge_key_header);
  return script;
}

}  // namespace miraq::shell
