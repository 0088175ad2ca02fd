#!/usr/bin/env bash
# MultiplayerRaceTest.sh <ruvex> <demo folder> direct
# MultiplayerRaceTest.sh <ruvex> <demo folder> lobby <ruvex-lobby>
# MultiplayerRaceTest.sh <ruvex> <demo folder> drawn
# MultiplayerRaceTest.sh <ruvex> <demo folder> hostile-server
# The demo's multiplayer race by the direct path or by a lobby of the lobby
# service (ruvex-lobby on a free port, "LobbyBackend=lan"): a server and two clients,
# each windowless in a fresh copy of the demo folder with its own write folder
# (XDG_DATA_HOME, which also keeps the single-instance check apart), race one
# lap ("DemoLaps=1", "RandomSeed=7") over 127.0.0.1 while a hostile third
# process (HostilePeer.py) sends the server (and the service) garbage. Every
# instance must exit 0 with the same standings (place, car, laps) and no error
# line; the server admits two players (direct: and reports what it refused at
# most once a second) or sees two enter its lobby (lobby: the service stays up
# and tells the hostile connections it closed in one line at most once a
# second); each client pings and finishes loading; each runs the demo's visual
# script of the start to its timer. Direct: a squatter that
# connects before the clients (a silent connection, one of junk, hellos for
# the clients' connection ids) takes no place and gets no byte of the
# server's stream, and a third client, refused by the full server, leaves by
# itself after one line. The logs stay in multiplayer-<case>/
# beside the test; stragglers are ended by their process ids. On a quiet
# machine a case takes under a minute. Every wait is for what an instance
# prints, writes or does, and fails at once when the instance has ended
# without it; only a hang meets the guard, far beyond the slowest machine.
# drawn: a windowless server and one client drawing the race plainly in a small
# window ("MPWindow=1", 160 x 100, twelve world steps a drawn frame, no shadows,
# post effects, motion blur or grass: the shots are looked at for the sky only)
# until it has taken four screenshots three seconds of its race apart (asked
# for on its terminal console once its race is under way), when both are told
# to exit there (a drawing client is far slower than the race under the
# sanitizer). Both must exit 0 without an error line, and the screenshots must
# decode and hold more than one colour, one of them showing the sky that the
# server's sky node replicated to the client at its top.
# hostile-server: a client joins a server that is none (HostileServer.py),
# which floods it with 3,000 "Say" events and goes: the client shows a bounded
# number of the lines, is told once that its server is gone and leaves by
# itself, exiting 0.
set -euo pipefail
ruvex=$(realpath "$1") demo=$(realpath "$2") case=$3
here=$(dirname "$(realpath "$0")")
case $case in
direct | drawn | hostile-server) ;;
lobby) service=$(realpath "$4") ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
# The instances, their logs and the waits (MultiplayerInstances.sh).
source "$here/MultiplayerInstances.sh"

discovery=$(free_udp_port)
started=$SECONDS
if [ "$case" = drawn ]; then
  # The test types into both terminal consoles: the server's on descriptor 3,
  # the client's on 4.
  mkdir -p "$folder/server" "$folder/client"
  mkfifo "$folder/server/in" "$folder/client/in"
  instance server MPRole=server NetPlayers=1 NetServer=127.0.0.1:0 NetDiscovery=127.0.0.1:$discovery
  exec 3>"$folder/server/in"
  # The test ends the race once the shots are taken: a windowless server races
  # far ahead of a client slowed by its drawing on a loaded machine, and must
  # not end it first.
  echo 'function DemoMPRaceOver() end' >&3
  wait_for server 1 "^Direct game server at port " || fail "the server did not listen"
  port=$(sed -n 's/^Direct game server at port \([0-9]*\)$/\1/p' "$logs/server.txt" | head -1)
  instance client MPRole=client MPWindow=1 RESX=160 RESY=100 DynamicShadows=0 PostFX=0 MotionBlur=0 FoliageRange=0 \
    NetConnect=127.0.0.1:$port NetDiscovery=127.0.0.1:$discovery
  exec 4>"$folder/client/in"
  echo 'function DemoMPRaceOver() end' >&4
  # Twelve world steps a drawn frame once the client is in the race: the same
  # race in a twelfth of the frames, drawing being nearly all of the client's
  # time; the shots' spacing counts the world's steps. Not while it loads: the
  # load screen's wait for the session counts frames as steps too, and would
  # give up on a slow server twelve times as soon.
  wait_for client 1 "^Demo: createhud() shows " || fail "the client's race was not made"
  echo 'var("FixedFPS", "5")' >&4
  # A client that joins late sees none of the start's HUD events that take the
  # screenshots: the test asks for four once the client's race is under way,
  # three seconds of its race apart (its world's steps, whatever the machine's
  # speed), since the chase camera may look down on the car without any sky
  # for a while after the start.
  wait_for client 1 "shot over the start ended$" || fail "the client's race did not start"
  echo 'local shots, since, step = 0, 3, MenuUpdatePhysics; function MenuUpdatePhysics(dt) step(dt); since = since + dt; if shots < 4 and since >= 3 then shots, since = shots + 1, 0; gamescreenshot() end end' >&4
  shots=()
  for n in 1 2 3 4; do
    shots+=("$folder/client/Shot000$n.png")
    awaits client test -f "${shots[-1]}" || fail "the drawing client took no screenshot $n"
  done
  # The shots are whole once the client has ended.
  echo "exit()" >&4
  ended client
  echo "exit()" >&3
  ended server
  grep -q "^Setting local progress to 1.00$" "$logs/client.txt" || fail "the client did not finish loading"
  for name in server client; do
    ! grep -q '\^6' "$logs/$name.txt" || fail "$name printed an error line"
  done
  cp "${shots[@]}" "$logs/"
  fault=$(python3 "$here/CheckScreenshots.py" 160 100 "${shots[@]}") || fail "$fault"
  sky=
  for shot in "${shots[@]}"; do
    if python3 "$here/CheckScreenshots.py" --sky 160 100 "$shot" >/dev/null; then sky=$shot; fi
  done
  [ -n "$sky" ] || fail "none of the client's screenshots shows the sky at its top"
  echo "a client drew the multiplayer race under the sky the server's sky node replicated"
  exit 0
fi
if [ "$case" = hostile-server ]; then
  python3 "$here/HostileServer.py" >"$logs/hostile.txt" 2>&1 &
  pids[hostile]=$!
  wait_for hostile 1 "^hostile server at port " || fail "the hostile server did not listen"
  port=$(sed -n 's/^hostile server at port \([0-9]*\)$/\1/p' "$logs/hostile.txt" | head -1)
  instance client MPRole=client NetConnect=127.0.0.1:$port NetDiscovery=127.0.0.1:$discovery
  ended client hostile
  said=$(grep -c "^Demo: spam " "$logs/client.txt" || true)
  [ "$said" -ge 1 ] && [ "$said" -le 64 ] || fail "$said of the hostile server's 3000 lines shown"
  grep -q "^Demo: further lines from peers are dropped$" "$logs/client.txt" || fail "no word of the dropped lines"
  [ "$(grep -c "^Received disconnect from game server$" "$logs/client.txt")" -eq 1 ] ||
    fail "the client was not told once that its server is gone"
  grep -q "^Demo: the client lost its server and leaves$" "$logs/client.txt" || fail "the client did not leave"
  echo "a client shrugged off a hostile server and left by itself"
  exit 0
fi
if [ "$case" = direct ]; then
  instance server MPRole=server NetServer=127.0.0.1:0 NetDiscovery=127.0.0.1:$discovery
  wait_for server 1 "^Direct game server at port " || fail "the server did not listen"
  port=$(sed -n 's/^Direct game server at port \([0-9]*\)$/\1/p' "$logs/server.txt" | head -1)
  # A squatter comes first: a silent connection and one of junk, held open,
  # and hellos for the connection ids the clients will get, until the end.
  python3 "$here/HostilePeer.py" --squat 127.0.0.1 "$port" >"$logs/squatter.txt" 2>&1 &
  pids[squatter]=$!
  wait_for squatter 1 "^hostile squatter: squatting" || fail "the squatter did not connect"
  for client in client1 client2; do
    instance "$client" MPRole=client NetConnect=127.0.0.1:$port NetDiscovery=127.0.0.1:$discovery
  done
  # The garbage comes once both players are in, so that no record goes to it;
  # so does a third client, for whom the server has no place.
  wait_for server 2 "^Admitted connection" || fail "the server did not admit two players"
  instance client3 MPRole=client NetConnect=127.0.0.1:$port NetDiscovery=127.0.0.1:$discovery
  python3 "$here/HostilePeer.py" 127.0.0.1 "$port" "$discovery" >"$logs/hostile.txt" 2>&1 &
  pids[hostile]=$!
else
  "$service" 127.0.0.1:0 >"$logs/service.txt" 2>&1 &
  pids[service]=$!
  wait_for service 1 "^ruvex-lobby listening on " || fail "the lobby service did not listen"
  lobby=$(sed -n 's/^ruvex-lobby listening on \(.*\)$/\1/p' "$logs/service.txt" | head -1)
  instance server MPRole=lobbyserver LobbyBackend=lan LobbyServer=$lobby
  wait_for server 1 "waits in DemoLobby$" || fail "the server made no lobby"
  for client in client1 client2; do
    instance "$client" MPRole=lobbyclient LobbyBackend=lan LobbyServer=$lobby
  done
  wait_for server 2 "^Demo: .* entered the lobby$" || fail "two did not enter the lobby"
  # No instance listens for a direct game: the datagrams go to a port nobody
  # holds, the truncated frames to the service.
  python3 "$here/HostilePeer.py" 127.0.0.1 0 "$discovery" "${lobby##*:}" >"$logs/hostile.txt" 2>&1 &
  pids[hostile]=$!
fi

# Every instance ends by itself; one still there at the hang guard is ended.
declare -A status
finishers="server client1 client2 hostile"
[ "$case" = direct ] && finishers="$finishers client3"
for name in $finishers; do
  awaits "$name" false || true
  if kill -0 "${pids[$name]}" 2>/dev/null; then
    kill "${pids[$name]}" 2>/dev/null || true
    status[$name]=timeout
  fi
  code=0
  wait "${pids[$name]}" || code=$?
  [ -n "${status[$name]:-}" ] || status[$name]=$code
  unset "pids[$name]"
done
for name in $finishers; do
  [ "${status[$name]}" = 0 ] || fail "$name ended with ${status[$name]}"
done

# The lobby's race has no AI drivers: its records are the members'.
cars=8
[ "$case" = direct ] || cars=3
expected=$(standings server)
[ "$(printf '%s\n' "$expected" | grep -c .)" -eq $cars ] || fail "the server printed no standings of $cars cars"
for client in client1 client2; do
  [ "$(standings $client)" = "$expected" ] || {
    diff <(printf '%s\n' "$expected") <(standings $client) >&2 || true
    fail "the standings of $client differ from the server's"
  }
  grep -q "^Ping = " "$logs/$client.txt" || fail "$client never pinged"
  grep -q "^Setting local progress to 1.00$" "$logs/$client.txt" || fail "$client did not finish loading"
done
if [ "$case" = direct ]; then
  [ "$(grep -c "^Admitted connection" "$logs/server.txt")" -eq 2 ] || fail "not two admissions"
  # The squatter's connections held no place and its hellos took no stream.
  kill -TERM "${pids[squatter]}"
  wait "${pids[squatter]}" || fail "the squatter ended badly"
  unset "pids[squatter]"
  grep -q "^hostile squatter: 2 connections held, [0-9]* hellos sent, 0 bytes received$" "$logs/squatter.txt" ||
    fail "the server sent the squatter something: $(tail -1 "$logs/squatter.txt")"
  # The refused client left by itself, with its line, and reported nothing after.
  [ "$(grep -c "^Received disconnect from game server$" "$logs/client3.txt")" -eq 1 ] ||
    fail "the third client was not told once that its server is gone"
  ! sed -n '/^Received disconnect from game server$/,$p' "$logs/client3.txt" | grep -q "^Sending progress" ||
    fail "the third client went on reporting its progress"
  [ -z "$(standings client3)" ] || fail "the third client raced"
  refusals=$(grep -c "^Refused " "$logs/server.txt" || true)
  broadcasts=$(grep -c "^Sending broadcast$" "$logs/server.txt" || true)
  [ "$refusals" -ge 1 ] || fail "the server reported no refusal"
  # Both come at most once a second of the server's polls.
  [ "$refusals" -le $((broadcasts + 1)) ] || fail "$refusals refusal lines in $broadcasts seconds"
else
  [ "$(grep -c "entered the lobby$" "$logs/server.txt")" -eq 2 ] || fail "not two lobby entries"
  kill -0 "${pids[service]}" 2>/dev/null || fail "the lobby service did not stay up"
  kill -TERM "${pids[service]}"
  code=0
  wait "${pids[service]}" || code=$?
  unset "pids[service]"
  [ "$code" = 0 ] || fail "the lobby service ended with $code"
  # The hostile connections closed, none of the instances', told in one
  # line at most once a second (and once more as the service ends).
  refusals=$(grep -c "sent a bad frame" "$logs/service.txt" || true)
  closed=$(awk '/connections closed; the last: .*sent a bad frame/ { n += $3; next }
                /sent a bad frame/ { n += 1 } END { print n + 0 }' "$logs/service.txt")
  opened=$(sed -n 's/.*, \([0-9]*\) lobby connections.*/\1/p' "$logs/hostile.txt")
  [ "$closed" -ge 1 ] && [ "$closed" -le "${opened:-0}" ] ||
    fail "$closed connections closed for bad frames of ${opened:-no} hostile connections"
  [ "$refusals" -le $((SECONDS - started + 2)) ] || fail "$refusals bad-frame lines in $((SECONDS - started)) s"
fi
for name in server client1 client2; do
  ! grep -q '\^6' "$logs/$name.txt" || fail "$name printed an error line"
  # Each compiled the demo's visual scripts and ran the start's as its race began.
  grep -q "^Demo: the visual script's timer ran$" "$logs/$name.txt" || fail "the visual script's timer never ran on $name"
done
echo "three instances raced to the same standings; the hostile peer changed nothing"
