#!/usr/bin/env bash
# Runs the Windows program under Wine and the native program on the same
# design data, and checks that they print the same (line ends aside) and
# return the same exit status.
#
#   wine_compare.sh full_run|missing_design_data <native program> <Windows program> <work folder>
#
# full_run: each program runs in its own folder, beside its design data.
# missing_design_data: both run in one folder whose design data lacks one file.
# Exits 77 (skipped) when Wine or the Windows program is missing.
set -uo pipefail
case_name=$1 native=$2 windows=$3 work=$4

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine) ||
  skip "Wine is not installed (Debian package wine64)"
[ -f "$windows" ] || skip "no Windows program at $windows (scripts/build-windows builds it)"

design_data=vemo/brakel_test_vemo_beh.exe.sim/work
out=$work/$case_name
mkdir -p "$out"

# A Wine prefix of the tests' own, created once, quietly: a run in a fresh
# one would print Wine's set-up notes.
export WINEDEBUG=-all WINEPREFIX=$work/wineprefix
if [ ! -f "$WINEPREFIX/ready" ]; then
  rm -rf "$WINEPREFIX"
  timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || fail "cannot create the Wine prefix $WINEPREFIX"
  touch "$WINEPREFIX/ready"
fi

# run_in <folder> <name> <command>...: runs the command in the folder; its
# standard output and error, with \r\n line ends as \n, go to <name>.out and
# <name>.err, its exit status to <name>.status.
run_in() {
  local folder=$1 name=$2 status=0
  shift 2
  (cd "$folder" && exec timeout 120 "$@") >"$name.out" 2>"$name.err" || status=$?
  sed -i 's/\r$//' "$name.out" "$name.err"
  echo "$status" >"$name.status"
}

# same <what> <native file> <Windows file>
same() {
  cmp -s "$2" "$3" && return
  echo "FAILED: $1 differs (< native, > Windows; exit status 124 is a timeout):"
  diff "$2" "$3" | head -n 20
  exit 1
}

case $case_name in
full_run)
  run_in "$(dirname "$native")" "$out/native" "$native"
  run_in "$(dirname "$windows")" "$out/windows" "$wine" "$windows"
  [ -s "$out/native.out" ] || fail "the native program printed no report"
  ;;
missing_design_data)
  missing=m_00000000000930859154_2725559894.didat  # alu_core's, the second one read
  folder=$out/run
  rm -rf "$folder"
  mkdir -p "$folder/$design_data"
  cp "$(dirname "$native")/$design_data"/*.didat "$folder/$design_data/"
  rm -f "$folder/$design_data/$missing"
  run_in "$folder" "$out/native" "$native"
  run_in "$folder" "$out/windows" "$wine" "$windows"
  [ "$(cat "$out/native.status")" != 0 ] || fail "the native program ran without $missing"
  grep -q "$missing" "$out/native.err" || fail "the native program's error does not name $missing"
  ;;
*)
  fail "unknown case '$case_name'"
  ;;
esac

same "standard output" "$out/native.out" "$out/windows.out"
same "standard error" "$out/native.err" "$out/windows.err"
same "exit status" "$out/native.status" "$out/windows.status"
echo "the Windows program under Wine: same output and exit status ($(cat "$out/native.status")) as the native one"
