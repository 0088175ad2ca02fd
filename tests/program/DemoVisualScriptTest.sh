#!/usr/bin/env bash
# DemoVisualScriptTest.sh <ruvex> <demo folder>
# The demo's single-player race without a window ("DemoWindow=0"), one lap: the
# program compiles the demo's visual scripts at start-up into the write folder
# (the working folder here), loads the start's as the countdown ends and the
# finish's camera at the race's end. The run must end in order with an
# allocation line for each loaded script, the start script's timer line after
# the first, both compiled files written, and no line of the compiler's or the
# loader's faults.
set -euo pipefail
ruvex=$(realpath "$1") demo=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Movies" "$demo/Vehicles" "$demo/Choppers" \
  "$folder/"
status=0
(cd "$folder" && "$ruvex" DemoWindow=0 DemoLaps=1 RandomSeed=3 </dev/null >"$folder/out.txt" 2>&1) || status=$?
fail() {
  echo "$1" >&2
  tail -40 "$folder/out.txt" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "ruvex ended with status $status"
[ "$(tail -2 "$folder/out.txt")" = $'Cleaning up..\nShutting down...' ] || fail "the run did not end in order"
grep -q "^Demo: scriptcompile() compiled" "$folder/out.txt" || fail "the scripts were not compiled"
for script in DemoStart FinishCam; do
  [ -s "$folder/Scripts/$script.XSC" ] || fail "Scripts/$script.XSC was not written"
done
allocations=$(grep -c "^Allocated [0-9]* bytes of memory for script execution$" "$folder/out.txt" || true)
[ "$allocations" -eq 2 ] || fail "$allocations scripts were loaded, not 2"
first=$(grep -n "^Allocated" "$folder/out.txt" | head -1 | cut -d: -f1)
timer=$(grep -n "^Demo: the visual script's timer ran$" "$folder/out.txt" | head -1 | cut -d: -f1)
[ -n "$timer" ] || fail "the start script's timer never ran"
[ "$timer" -gt "$first" ] || fail "the timer ran before its script was loaded"
! grep -q "Reading error\|Sub-script\|Cannot write\|Unknown node type\|without a pin\|Connections to\|connections; the\|beyond 8 bits\|exports more than\|Bad pin reference\|Cannot load\|its nodes need\|holds [0-9]* bytes" \
  "$folder/out.txt" || fail "the compiler or the loader reported a fault"
! grep -q '\^6' "$folder/out.txt" || fail "a script error was printed"
echo "the demo's visual scripts were compiled, loaded and run: the start's timer ran"
