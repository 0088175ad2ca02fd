#!/usr/bin/env bash
# LobbyBackendTest.sh <ruvex>
# A lobby backend that cannot start ends the program before its scripts run:
# the box "Steam not running" and exit code -1 (255). Without the setting the
# null backend starts and the scripts run.
set -euo pipefail
ruvex=$1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat >"$folder/Autoexec.lua" <<'LUA'
initengine(0)
function GameInit()
    print("^2scripts ran")
    exit()
end
LUA

status=0
(cd "$folder" && "$ruvex" LobbyBackend=nonesuch >"$folder/out.txt" 2>"$folder/err.txt") || status=$?
if [[ $status -ne 255 ]]; then
  echo "exit code $status, 255 expected" >&2
  exit 1
fi
grep -q "Steam not running" "$folder/err.txt" || { echo "no message box" >&2; cat "$folder/err.txt" >&2; exit 1; }
if grep -q "scripts ran" "$folder/out.txt"; then
  echo "the scripts ran without a platform" >&2
  exit 1
fi

status=0
(cd "$folder" && "$ruvex" >"$folder/out.txt" 2>"$folder/err.txt") || status=$?
if [[ $status -ne 0 ]] || ! grep -q "scripts ran" "$folder/out.txt"; then
  echo "the null backend did not start (exit code $status)" >&2
  cat "$folder/out.txt" "$folder/err.txt" >&2
  exit 1
fi
echo "a backend that cannot start ends the program with 255; the null backend starts"
