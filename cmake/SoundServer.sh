#!/bin/sh
# The tests' sound server: a PulseAudio daemon of the test user's own with a
# null sink, and its monitor as the default source (remapped as a source of
# its own: Qt lists no monitors among the inputs), reached on a private
# socket, with its home, runtime and state folders of its own under DIR.
#   SoundServer.sh start DIR   starts it, waits until it answers, keeps its pid
#   SoundServer.sh stop DIR    stops that pid and waits for it to go
set -eu
action="$1"
dir="$2"
pidfile="$dir/pulseaudio.pid"

case "$action" in
start)
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
  fi
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/run" "$dir/state" "$dir/config"
  chmod 700 "$dir/run"
  export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" \
         PULSE_RUNTIME_PATH="$dir/run/pulse" PULSE_STATE_PATH="$dir/state"
  unset PULSE_SERVER
  # No daemon.conf or default.pa of the machine's: the modules are named here.
  # No CPU limiter and no real-time threads: on a machine loaded by a build
  # and the tests, the limiter (and, run as root, the kernel's real-time
  # limit) ended the daemon in the middle of a run, and every later test
  # found no sound server.
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disallow-exit \
    --no-cpu-limit --realtime=no --high-priority=no \
    --log-target=file:"$dir/pulseaudio.log" \
    --load="module-null-sink sink_name=tests sink_properties=device.description=Tests" \
    --load="module-remap-source master=tests.monitor source_name=tests_input source_properties=device.description=Tests-Input" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    </dev/null >/dev/null 2>&1 &
  echo $! >"$pidfile"
  export PULSE_SERVER="unix:$dir/native"
  tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if ! kill -0 "$(cat "$pidfile")" 2>/dev/null || [ "$tries" -gt 1200 ]; then
      echo "the sound server did not start" >&2
      cat "$dir/pulseaudio.log" >&2 || true
      exit 1
    fi
    sleep 0.1
  done
  pactl set-default-sink tests
  pactl set-default-source tests_input
  pactl info
  ;;
stop)
  [ -f "$pidfile" ] || exit 0
  pid="$(cat "$pidfile")"
  kill "$pid" 2>/dev/null || true
  tries=0
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 600 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  rm -f "$pidfile"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
