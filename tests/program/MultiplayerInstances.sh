# The instances of a multiplayer test and the waits for what they print,
# sourced by the multiplayer tests once they have set ruvex (the program),
# demo (the demo folder) and case (which names the logs' folder,
# multiplayer-<case>/ beside the test). Each instance runs in a fresh copy of
# the demo folder with its own write folder (XDG_DATA_HOME), for one lap
# ("DemoLaps=1", "RandomSeed=7"); stragglers are ended by their process ids
# when the test ends. Every wait is for what an instance prints,
# writes or does, and fails at once when the instance has ended without it;
# only a hang meets the guard, far beyond the slowest machine.
logs=$PWD/multiplayer-$case
rm -rf "$logs" && mkdir -p "$logs"
folder=$(mktemp -d)
declare -A pids
# The waits end by this second at the latest: a hang's end, not a measure
# of speed (the test's time-out lies beyond it).
hang_guard=$((SECONDS + 3000))
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "$1" >&2
  for log in "$logs"/*.txt; do
    echo "--- $(basename "$log")" >&2
    tail -15 "$log" >&2
  done
  exit 1
}

free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# instance <name> <arguments...>: the program in its own folder, in the background,
# reading its terminal console from $folder/<name>/in when that exists.
instance() {
  local name=$1 input=/dev/null
  shift
  mkdir -p "$folder/$name/xdg"
  if [ -p "$folder/$name/in" ]; then input=$folder/$name/in; fi
  cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Vehicles" "$demo/Choppers" \
    "$folder/$name/"
  (cd "$folder/$name" && XDG_DATA_HOME="$folder/$name/xdg" exec "$ruvex" RandomSeed=7 DemoLaps=1 "$@" \
    <"$input" >"$logs/$name.txt" 2>&1) &
  pids[$name]=$!
}

# The pause between two looks of a wait: a read that times out on a pipe
# nobody writes to, in this shell, where a sleep process per look would cost
# more over a race than the instances' own start-up.
exec {pause}<> <(:)

# awaits <name> <command...>: until the command succeeds; false once the
# process <name> has ended without it, or at the hang guard.
awaits() {
  local name=$1
  shift
  until "$@"; do
    if ! kill -0 "${pids[$name]}" 2>/dev/null; then
      "$@"
      return
    fi
    [ $SECONDS -lt $hang_guard ] || return 1
    read -r -t 0.1 -u "$pause" _ || true
  done
}

# lines <count> <pattern> <log>: whether the log holds so many lines.
lines() {
  [ "$(grep -c -- "$2" "$3" 2>/dev/null || true)" -ge "$1" ]
}

# wait_for <name> <count> <pattern>: until the log of <name> holds so many lines.
wait_for() {
  awaits "$1" lines "$2" "$3" "$logs/$1.txt"
}

# ended <name>...: waits for the instances to end by themselves, ends the rest
# at the hang guard, and fails unless every one exited 0.
ended() {
  local name code
  for name in "$@"; do
    awaits "$name" false || true
    kill "${pids[$name]}" 2>/dev/null && fail "$name did not end"
    code=0
    wait "${pids[$name]}" || code=$?
    unset "pids[$name]"
    [ "$code" = 0 ] || fail "$name ended with $code"
  done
}

# Place, car and laps of every standing line of the instance's log.
standings() {
  sed -n -E 's/^Demo: ([0-9]+)\. ([^,]+), ([0-9]+) laps.*/\1 \2 \3/p' "$logs/$1.txt"
}
