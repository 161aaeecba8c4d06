#!/bin/bash
# Makes the small sound fixtures of platform/audio's tests, and writes what
# ffprobe says of each into fixtures.txt beside them, so the tests compare
# our decoder with ffprobe's reading without running it.
# Needs espeak-ng, sox, ffmpeg and mpcenc (see deps/debian-packages.txt).
set -euo pipefail
out="${1:-$(dirname "$0")/../platform/audio/tests/data}"
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

q() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# A spoken word: the base of the sound fixtures (22050 Hz mono, about 1 s).
espeak-ng -w "$tmp/voice-raw.wav" "Family memories"
sox "$tmp/voice-raw.wav" -r 22050 -c 1 -b 16 voice.wav trim 0 1.0
# 44100 Hz stereo, 0.5 s: the voice on the left and a 440 Hz tone on the right.
sox voice.wav -r 44100 "$tmp/left.wav" trim 0 0.5
sox -n -r 44100 -c 1 -b 16 "$tmp/right.wav" synth 0.5 sine 440 vol 0.3
sox -M "$tmp/left.wav" "$tmp/right.wav" -b 16 stereo.wav

q -i stereo.wav -c:a libvorbis -b:a 64k stereo.ogg
q -i stereo.wav -c:a libmp3lame -b:a 64k stereo.mp3
q -i stereo.wav -c:a mp2 -b:a 64k stereo.mp2
q -i voice.wav -c:a wmav2 -b:a 32k voice.wma
q -i stereo.wav -c:a pcm_s16le stereo.avi
q -i voice.wav -ar 8000 -c:a adpcm_g726le -code_size 4 -f g726le voice.g721
mpcenc --silent --overwrite --quality 2 stereo.wav stereo.mpc
# A movie of 2 s, picture only.
q -f lavfi -i testsrc=size=64x48:rate=25:duration=2 -c:v mpeg1video -b:v 50k movie.mpg
printf 'This is not a sound.\n' > notasound.txt

# name samples rate channels: ffprobe's duration of the audio stream (its
# container's when the stream has none) in frames at the stream's rate.
{
  for f in voice.wav stereo.wav stereo.ogg stereo.mp3 stereo.mp2 voice.wma stereo.avi stereo.mpc; do
    read -r rate channels dur fdur < <(ffprobe -v error -select_streams a:0 \
      -show_entries stream=sample_rate,channels,duration -show_entries format=duration \
      -of default=nw=1:nk=1 "$f" | tr "\n" " "; echo)
    [[ "$dur" == "N/A" ]] && dur="$fdur"
    if [[ "$dur" == "N/A" || "$dur" == "0.000000" ]]; then
      # No length in the file (short Musepack SV8): count the decoded frames.
      bytes=$(ffmpeg -v error -i "$f" -f s16le -ac "$channels" - | wc -c)
      echo "$f $((bytes / 2 / channels)) $rate $channels"
      continue
    fi
    echo "$f $(python3 -c "print(round($dur*$rate))") $rate $channels"
  done
  # Raw G.726 has no header: ffprobe needs its format named.
  read -r rate channels dur fdur < <(ffprobe -v error -f g726le -code_size 4 -sample_rate 8000 \
    -select_streams a:0 -show_entries stream=sample_rate,channels,duration -show_entries format=duration \
    -of default=nw=1:nk=1 voice.g721 | tr "\n" " "; echo)
  [[ "$dur" == "N/A" ]] && dur="$fdur"
  echo "voice.g721 $(python3 -c "print(round($dur*$rate))") $rate $channels"
} > fixtures.txt
cat fixtures.txt
