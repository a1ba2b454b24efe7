#!/usr/bin/env bash
# Checks that the kernel DLL exports exactly the kernel operations that
# kiv.h declares, and nothing else.
#
#   dll_exports.sh <libkelvengine.dll> <kiv.h>
#
# Exits 77 (skipped) when the DLL or mingw-w64's objdump is missing.
set -uo pipefail
dll=$1 header=$2

skip() { echo "SKIPPED: $*"; exit 77; }

objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || skip "$objdump is not installed (Debian package binutils-mingw-w64-x86-64)"
[ -f "$dll" ] || skip "no kernel DLL at $dll (scripts/build-windows builds it)"

exported=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | sort)
declared=$(sed -n 's/^KIV_API[^(]*[ *]\(kiv_[A-Za-z0-9_]*\)(.*/\1/p' "$header" | sort)
[ -n "$declared" ] || { echo "FAILED: no KIV_API operation found in $header"; exit 1; }

if [ "$exported" != "$declared" ]; then
  echo "FAILED: the DLL's exports differ from the operations of kiv.h (< kiv.h, > DLL):"
  diff <(echo "$declared") <(echo "$exported")
  exit 1
fi
echo "the DLL exports the $(echo "$declared" | wc -l) kernel operations of kiv.h, nothing else"
