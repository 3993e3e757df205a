#!/usr/bin/env bash
# Builds the Debian package of the app: /usr/bin/miraq (the one executable, its assets compiled in),
# the launcher, the icons, the AppStream metadata, a manual page and the copyright file.
#   tools/linux-desktop/package.sh --binary build/host/miraq-app --site build/site --out build
# Prints the path of the .deb it wrote.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

binary="" site="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --site) site="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: $0 --binary <miraq-app> --site <built site> --out <folder>" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] && [ -f "$site/favicon.svg" ] && [ -n "$out" ] || {
  echo "usage: $0 --binary <miraq-app> --site <built site> --out <folder>" >&2
  exit 2
}

version="1.0.0"
arch="$(dpkg --print-architecture)"
# Not computable from the binary: the engine aborts without Mesa's drivers, and plays no MP3 without
# GStreamer's plugins.
runtime_depends="libgl1-mesa-dri, libegl-mesa0, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad"

mkdir -p "$out"
work="$(mktemp -d "$out/.deb-XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
umask 022

install -D -m 0755 "$binary" "$root/usr/bin/miraq"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/miraq"
node "$here/stage.mjs" --site "$site" --root "$root"
install -D -m 0644 "$here/copyright" "$root/usr/share/doc/miraq/copyright"
mkdir -p "$root/usr/share/man/man1"
gzip -9n <"$here/miraq.1" >"$root/usr/share/man/man1/miraq.1.gz"
printf 'miraq (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- Miraq developers <maintainers@miraq.invalid>  Sun, 20 Dec 2026 12:00:00 +0000\n' \
  "$version" "$version" | gzip -9n >"$root/usr/share/doc/miraq/changelog.gz"
chmod 0644 "$root/usr/share/man/man1/miraq.1.gz" "$root/usr/share/doc/miraq/changelog.gz"

# dpkg-shlibdeps reads the source's control file from ./debian of where it runs.
mkdir -p "$work/debian"
printf 'Source: miraq\n\nPackage: miraq\nArchitecture: any\n' >"$work/debian/control"
shlibs="$(cd "$work" && dpkg-shlibdeps -O -e root/usr/bin/miraq 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
[ -n "$shlibs" ] || { echo "dpkg-shlibdeps found no libraries for $binary" >&2; exit 1; }

installed_kb="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: miraq
Version: $version
Architecture: $arch
Maintainer: Miraq developers <maintainers@miraq.invalid>
Installed-Size: $installed_kb
Depends: $shlibs, $runtime_depends
Section: education
Priority: optional
Description: read and listen to the Quran
 Miraq is a desktop application for reading and listening to the Quran: a
 study reader and a Mushaf page flow, recitations followed verse by verse and
 word by word, an offline vault of saved recitations, adhkar and a digital
 tasbih, prayer times with the qibla and reminders, and local accounts with
 progress, goals and streaks.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$out/miraq_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
