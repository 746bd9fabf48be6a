#!/usr/bin/env bash
# Rejects a tracked source file that is not valid UTF-8, or a C++ file that
# clang-format (.clang-format at the top) would change. CI runs it; run it
# before committing, or format with: tools/check-sources.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1

mapfile -t texts < <(git ls-files '*.cpp' '*.h' '*.py' '*.sh' '*.txt' '*.md' '*.json' '*.rmf' '*.htm' '*.html' \
  '*.qrc' '*.ini' '*.cmake' 'run' 'test' '.ci/run' '.clang-format' '.editorconfig')
mapfile -t cxx < <(git ls-files '*.cpp' '*.h' | grep -v -E '^src/util/Pinyin(Tables|Readings)\.cpp$')

bad=0
for f in "${texts[@]}"; do
  [ -f "$f" ] || continue
  if ! iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1; then
    echo "not valid UTF-8: $f" >&2
    bad=1
  fi
done

if ! command -v clang-format >/dev/null; then
  echo "check-sources: clang-format is missing (apt-get install clang-format)" >&2
  exit 2
fi
if [ "$fix" -eq 1 ]; then
  clang-format -i "${cxx[@]}"
else
  for f in "${cxx[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
      echo "not formatted (tools/check-sources.sh --fix): $f" >&2
      bad=1
    fi
  done
fi
exit "$bad"
