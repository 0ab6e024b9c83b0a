#!/usr/bin/env bash
# Checks that every C++ file under src/, tests/, bench/ and fuzz/ is formatted as the repository's
# .clang-format says. Lists the files that are not and fails; changes nothing.
#   scripts/check-format.sh [ROOT]      ROOT: the tree to check (default: this script's repository)
# CLANG_FORMAT names the program to use. Exit status: 0 formatted, 1 some file is not, 77 no
# clang-format installed (ctest counts that as skipped).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

tool="${CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
    for candidate in clang-format clang-format-14; do
        if command -v "$candidate" >/dev/null 2>&1; then
            tool="$candidate"
            break
        fi
    done
fi
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-format: skipped, clang-format is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if [ ! -f .clang-format ]; then
    echo "check-format: no .clang-format in $root" >&2
    exit 1
fi

mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null |
                        sort -z)
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found under $root" >&2
    exit 1
fi

unformatted=()
for f in "${files[@]}"; do
    if ! "$tool" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
        unformatted+=("$f")
    fi
done

if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format ($("$tool" --version)):"
    printf '  %s\n' "${unformatted[@]}"
    echo "Format them with: $tool -i <file>..."
    exit 1
fi
echo "check-format: all ${#files[@]} files are formatted"
