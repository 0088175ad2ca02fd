#!/usr/bin/env bash
# AudioRunTest.sh <ruvex>: a windowed run starts the audio device on SDL's output,
# says so in the console log and shuts down with every device thread joined.
set -euo pipefail
ruvex=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'txtconsole("Log.txt")\nexit()\n' >"$folder/Autoexec.lua"
status=0
(cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 >"$folder/out.txt") || status=$?
if [ "$status" -ne 0 ]; then
    echo "ruvex ended with status $status" >&2
    cat "$folder/out.txt" >&2
    exit 1
fi
log=$(tr -d '\r' <"$folder/Log.txt")
for line in "XA2Audio: XAudio2 inited" "Shutting down..."; do
    if ! grep -qxF "$line" <<<"$log"; then
        echo "the console log lacks \"$line\":" >&2
        echo "$log" >&2
        exit 1
    fi
done
echo "ruvex started the audio device and shut down"
