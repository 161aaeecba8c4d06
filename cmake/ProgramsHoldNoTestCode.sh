#!/usr/bin/env bash
# Fails when a built program carries test code: a fake, a simulated device
# or a test helper that only the tests' own libraries should hold.
#   ProgramsHoldNoTestCode.sh BIN_DIR
set -uo pipefail
bin="$1"
pattern='(^|[^A-Za-z0-9_])(Fake|Simulated)[A-Z][A-Za-z0-9_]*|cv::testing::|testing::Test\b|gtest'
found=0
checked=0
while IFS= read -r -d '' program; do
  head -c 4 "$program" | grep -q 'ELF' || continue
  # The players' and readers' libraries are Debian's (the disc's FFmpeg, built
  # from Debian's source, among them), not ours.
  case "$program" in "$bin"/PrjFiles/lib/*) continue ;; esac
  checked=$((checked + 1))
  hits=$(nm -C --defined-only "$program" 2>/dev/null | cut -d' ' -f3- | grep -E "$pattern" | sort -u | head -5)
  if [ -n "$hits" ]; then
    printf '%s holds test code:\n%s\n' "${program#"$bin"/}" "$hits"
    found=1
  fi
done < <(find "$bin" -type f -perm -u+x -print0)
if [ "$checked" = 0 ]; then
  echo "No program found in $bin"
  exit 1
fi
echo "$checked programs checked"
exit "$found"
