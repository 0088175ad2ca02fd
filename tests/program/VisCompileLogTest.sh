#!/usr/bin/env bash
# VisCompileLogTest.sh <console log>: the build's visibility compile of the demo
# level ran the demo's mission and saved the visibility without a script error
# (no message of the script library, no call of a missing function).
set -euo pipefail
log=$1
if [ ! -f "$log" ]; then
  echo "no console log at $log" >&2
  exit 1
fi
text=$(tr -d '\r' <"$log")
if ! grep -qxF "Saving visdata" <<<"$text"; then
  echo "the log does not show the visibility saved:" >&2
  echo "$text" >&2
  exit 1
fi
if errors=$(grep -E '^\[string "|attempt to |^PANIC' <<<"$text"); then
  echo "the visibility compile printed script errors:" >&2
  echo "$errors" >&2
  exit 1
fi
echo "the visibility compile ran the demo's scripts without an error"
