#!/usr/bin/env bash
# SoundCheckTest.sh <soundwrite> <soundcheck>: writes the fixtures below Audio/ in a
# fresh folder and checks what soundcheck says of a few of them.
set -euo pipefail
soundwrite=$1
soundcheck=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$soundwrite" "$folder/Audio"
cd "$folder"
"$soundcheck" tone_mono_22050.ogg Audio/fmt_size_18.wav tone_stereo_44100.mp3 gone.wav >"$folder/out.txt"

expected='name: tone_mono_22050.ogg
decoder: krOggDecoder
file: Audio\tone_mono_22050.ogg
format: tag 1, 1 channels, 22050 Hz, 44100 bytes/s, block 2, 16 bits
length: 1.500 s, 66150 bytes
decoded: 66150 bytes, then ends
name: Audio/fmt_size_18.wav
console: Audio/fmt_size_18.wav has an invalid header
decoder: krWavDecoder
file: Audio/fmt_size_18.wav
format: tag 0, 0 channels, 0 Hz, 0 bytes/s, block 0, 0 bits
length: 0.000 s, 0 bytes
decoded: 0 bytes, then ends
name: tone_stereo_44100.mp3
decoder: krMp3Decoder
file: Audio\tone_stereo_44100.mp3
format: tag 1, 2 channels, 44100 Hz, 176400 bytes/s, block 4, 16 bits
length: 0.500 s, 88200 bytes
decoded: 88200 bytes, then goes on
name: gone.wav
console: SoundFactory: Sound ^1gone.wav^7 not found!
decoder: krDefaultDecoder
file: Default
format: tag 1, 1 channels, 22050 Hz, 44100 bytes/s, block 2, 16 bits
length: 44100.000 s, 44100 bytes
decoded: 44100 bytes, then goes on'
if [ "$(cat "$folder/out.txt")" != "$expected" ]; then
    echo "soundcheck said:"
    cat "$folder/out.txt"
    echo "expected:"
    echo "$expected"
    exit 1
fi
