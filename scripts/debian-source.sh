#!/usr/bin/env bash
# Fetches and unpacks one version of a Debian source package (with Debian's
# patches applied) from the Debian archives this machine installs from:
#   debian-source.sh PACKAGE VERSION DEST
# The source lists live in DEST/apt, so the machine's own apt set-up is left
# as it is. The package ends up in DEST/src.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 PACKAGE VERSION DEST" >&2
  exit 2
fi
package="$1" version="$2" dest="$3"
apt_dir="$dest/apt"
rm -rf "$apt_dir" "$dest/src" "$dest/download"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dest/download"

# The source twins of the Debian archives in this machine's package lists.
apt-cache policy | awk '
  /^ *[0-9]+ [a-z]+:\/\/[^ ]+ [^ ]+\/[^ ]+ [^ ]+ Packages$/ { uri = $2; split($3, sc, "/"); next }
  uri != "" && /release / && /o=Debian[,]/ { print "deb-src " uri " " sc[1] " " sc[2] }
  { uri = "" }' | sort -u > "$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "$0: this machine installs from no Debian archive (apt-get update first)" >&2
  exit 1
fi
# The private folders belong to the caller, whom apt's download user may not
# write for, so apt downloads as the caller.
apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
     -o "APT::Sandbox::User=root")
"${apt[@]}" update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
if ! (cd "$dest/download" && "${apt[@]}" source --download-only "$package=$version" >"$apt_dir/source.log" 2>&1); then
  cat "$apt_dir/source.log" >&2
  echo "$0: the archives no longer hold $package $version; bring the installed packages up to date" >&2
  exit 1
fi
dsc=("$dest/download/"*.dsc)
dpkg-source -x "${dsc[0]}" "$dest/src" >"$apt_dir/unpack.log" 2>&1 || { cat "$apt_dir/unpack.log" >&2; exit 1; }
