#!/usr/bin/env bash
# Fetches the Debian sources the Windows build compiles for the target: Brotli's decoder, from
# the source package of the very libbrotli-dev the Linux build links, so both decode alike.
#   tools/fetch-win-sources.sh <dest_dir>     leaves <dest_dir>/brotli with the unpacked source
# apt-get source runs on a private copy of this machine's Debian entries turned into deb-src
# ones, so the system's apt configuration is left as it is.
set -euo pipefail

dest="$(mkdir -p "$1" && cd "$1" && pwd)"
[ -f "$dest/brotli/c/include/brotli/decode.h" ] && exit 0

version="$(dpkg-query -W -f='${source:Version}' libbrotli-dev)"
work="$dest/apt"
rm -rf "$work" "$dest/brotli"
mkdir -p "$work/parts" "$work/lists/partial" "$work/get"
: >"$work/none.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$work/parts/from-list.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceList=$work/none.list" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o DPkg::Lock::Timeout=600 -qq)
apt-get "${apt_opts[@]}" update
# The linked version first; where a mirror lacks it, the nearest other version Debian offers.
mapfile -t others < <(apt-cache "${apt_opts[@]}" showsrc brotli | sed -n 's/^Version: //p' |
  grep -vxF "$version" | sort -rV)
for candidate in "$version" "${others[@]}"; do
  if (cd "$work/get" && apt-get "${apt_opts[@]}" source --download-only "brotli=$candidate" \
    >/dev/null 2>&1); then
    dpkg-source --no-check -x "$work/get/brotli_${candidate#*:}.dsc" "$dest/brotli" >/dev/null
    echo "Brotli $candidate unpacked in $dest/brotli" >&2
    break
  fi
done
[ -f "$dest/brotli/c/include/brotli/decode.h" ] || { echo "no Brotli source package" >&2; exit 1; }
rm -rf "$work"
