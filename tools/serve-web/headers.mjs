// Reads a hosting headers file (`_headers`): a path pattern on its own line, then indented
// "Name: value" lines. A `*` in a pattern matches any run of characters.

/** @returns {{ pattern: string, headers: [string, string][] }[]} */
export function parseHeadersFile(text) {
  const rules = [];
  let current = null;
  for (const [i, raw] of text.split(/\r?\n/).entries()) {
    const line = raw.replace(/\s+$/, '');
    if (line === '' || line.trimStart().startsWith('#')) continue;
    if (!/^\s/.test(line)) {
      current = { pattern: line, headers: [] };
      rules.push(current);
      continue;
    }
    const colon = line.indexOf(':');
    if (!current || colon < 0) throw new Error(`_headers line ${i + 1}: expected "Name: value" under a path`);
    current.headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
  }
  return rules;
}

function patternRegExp(pattern) {
  const escaped = pattern.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'));
  return new RegExp(`^${escaped.join('.*')}$`);
}

/** Every header whose pattern matches `pathname`, later rules adding to earlier ones. */
export function headersFor(rules, pathname) {
  const out = {};
  for (const rule of rules) {
    rule.re ??= patternRegExp(rule.pattern);
    if (rule.re.test(pathname)) for (const [name, value] of rule.headers) out[name] = value;
  }
  return out;
}
