#!/usr/bin/env bash
# Checks that every C++ source of ours is laid out as .clang-format says (clang-format 14, the
# one scripts/install-deps.sh installs). Names each file that differs and fails; nothing is
# changed. `scripts/check-format.sh --fix` rewrites the files that differ instead.
#   CLANG_FORMAT  the program (default clang-format-14, else clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(src apps tests bench fuzz)

tool="${CLANG_FORMAT:-}"
if [[ -z "$tool" ]]; then
    if command -v clang-format-14 >/dev/null; then
        tool=clang-format-14
    else
        tool=clang-format
    fi
fi
if ! command -v "$tool" >/dev/null; then
    echo "format: $tool not found (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [[ ${#files[@]} -eq 0 ]]; then
    echo "format: no sources found under ${folders[*]}" >&2
    exit 1
fi

if [[ "${1:-}" == "--fix" ]]; then
    "$tool" -i "${files[@]}"
    exit 0
fi

# One run over all the files: clang-format exits non-zero when a file differs (or cannot be
# read); its messages name the files.
status=0
messages="$("$tool" --dry-run -Werror "${files[@]}" 2>&1)" || status=$?
if [[ "$status" -ne 0 ]]; then
    differing="$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$messages" | uniq)"
    if [[ -n "$differing" ]]; then
        echo "format: $(wc -l <<<"$differing") of ${#files[@]} files differ from .clang-format" \
            "(scripts/check-format.sh --fix rewrites them):" >&2
        sed 's/^/  /' <<<"$differing" >&2
    else
        echo "format: $tool failed:" >&2
        echo "$messages" >&2
    fi
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
