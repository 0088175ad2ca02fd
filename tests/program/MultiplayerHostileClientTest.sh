#!/usr/bin/env bash
# MultiplayerHostileClientTest.sh <ruvex> <demo folder> flip-datagrams|flip-stream|killed-client|late-client
# The demo's multiplayer race by the direct path on 127.0.0.1, a server and two
# clients, one of them in trouble once the race is under way (the server's
# countdown at 0):
# flip-datagrams, flip-stream: client1 reaches the server through
# FlippingProxy.py, which from then on flips bytes in a quarter of the
# server's datagrams (past each packet's header) or of its stream's reads.
# Replicated states the client's world cannot take are dropped with a bounded
# number of lines; a stream broken so sends the client home by itself. Once
# the proxy is done flipping, a client1 still racing is told to leave (its
# terminal console's "exit()"): its view of the race was wrong for a while,
# and a race driven by it may not end.
# killed-client: client1, the first player admitted, is killed (SIGKILL); the
# server takes its car, and no other, out of the race at once, as a wreck, so
# that the others still finish.
# late-client: client2 starts only once the server has waited in its load
# screen longer than its session wait (31 of its broadcasts, one a second of
# its own time, after client1 has loaded), as a player's machine that is slow
# to start would: the server waits for its free place, and client2 races from
# the start like the others.
# Every instance left exits 0 by itself, the server prints the standings of its
# eight cars, and every client that finished prints the same (place, car and
# laps). On a quiet machine a case takes under a minute.
set -euo pipefail
# A write to the console of a client that has just ended fails, and no more.
trap '' PIPE
ruvex=$(realpath "$1") demo=$(realpath "$2") case=$3
here=$(dirname "$(realpath "$0")")
case $case in
flip-datagrams | flip-stream | killed-client | late-client) ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
source "$here/MultiplayerInstances.sh"

discovery=$(free_udp_port)
instance server MPRole=server NetServer=127.0.0.1:0 NetDiscovery=127.0.0.1:$discovery
wait_for server 1 "^Direct game server at port " || fail "the server did not listen"
port=$(sed -n 's/^Direct game server at port \([0-9]*\)$/\1/p' "$logs/server.txt" | head -1)
first_port=$port
finishers="server client1 client2"
if [ "$case" != killed-client ] && [ "$case" != late-client ]; then
  python3 "$here/FlippingProxy.py" "${case#flip-}" "$port" >"$logs/proxy.txt" 2>&1 &
  pids[proxy]=$!
  wait_for proxy 1 "^flipping proxy at port " || fail "the proxy did not listen"
  first_port=$(sed -n 's/^flipping proxy at port \([0-9]*\)$/\1/p' "$logs/proxy.txt" | head -1)
  finishers="$finishers proxy"
fi
# client1 is the first player admitted, whose car is not the last made. Its
# terminal console reads what the test writes to descriptor 3.
mkdir -p "$folder/client1" && mkfifo "$folder/client1/in"
instance client1 MPRole=client NetConnect=127.0.0.1:$first_port NetDiscovery=127.0.0.1:$discovery
exec 3>"$folder/client1/in"
wait_for server 1 "^Admitted connection" || fail "the server did not admit the first player"
if [ "$case" = late-client ]; then
  wait_for server 1 "^Received progress 1.00, RemoteID = " || fail "client1 did not load"
  waited=$(($(grep -c "^Sending broadcast$" "$logs/server.txt") + 31))
  wait_for server $waited "^Sending broadcast$" || fail "the server did not wait in its load screen"
fi
instance client2 MPRole=client NetConnect=127.0.0.1:$port NetDiscovery=127.0.0.1:$discovery
wait_for server 2 "^Admitted connection" || fail "the server did not admit two players"
wait_for server 1 "^Demo: HUD:StartEvent(0)$" || fail "the race did not start"
if [ "$case" = killed-client ]; then
  kill -KILL "${pids[client1]}"
  wait "${pids[client1]}" || true
  unset "pids[client1]"
  finishers="server client2"
elif [ "$case" != late-client ]; then
  kill -USR1 "${pids[proxy]}"
  # A client whose view of the race was wrong for a while may drive by it
  # (asking to be put back again and again) and finish late or never: once
  # the proxy is done, a client1 still racing is told to leave.
  wait_for proxy 1 "^flipping proxy: done flipping$" || true
  if kill -0 "${pids[client1]}" 2>/dev/null && [ -z "$(standings client1)" ]; then
    { echo "exit()" >&3; } 2>/dev/null || true
    told=1
  fi
fi
ended $finishers
exec 3>&-

expected=$(standings server)
[ "$(printf '%s\n' "$expected" | grep -c .)" -eq 8 ] || fail "the server printed no standings of 8 cars"
finished=0
for client in client1 client2; do
  [ -f "$logs/$client.txt" ] && [ -n "$(standings $client)" ] || continue
  finished=$((finished + 1))
  [ "$(standings $client)" = "$expected" ] || {
    diff <(printf '%s\n' "$expected") <(standings $client) >&2 || true
    fail "the standings of $client differ from the server's"
  }
done
# The clients' trouble is none of the server's: it prints no error line.
! grep -q '\^6' "$logs/server.txt" || fail "the server printed an error line"

case $case in
killed-client)
  [ "$finished" = 1 ] && [ -n "$(standings client2)" ] || fail "client2 did not finish"
  [ "$(grep -c "^Player [0-9]* left: car [0-9]* is out of the race$" "$logs/server.txt")" = 1 ] ||
    fail "the server did not take the killed client's car, and no other, out of the race"
  [ "$(grep -c "^Demo: .* finished the race in place " "$logs/server.txt")" -eq 7 ] ||
    fail "not the seven cars left finished on the server"
  echo "a client killed mid-race held nobody's race"
  ;;
flip-datagrams)
  grep -q "^flipping proxy: .*, [1-9][0-9]* flipped datagrams, " "$logs/proxy.txt" || fail "no datagram was flipped"
  [ "$(grep -c " dropped^7$\| dropped$" "$logs/client1.txt" || true)" -le 10 ] || fail "too many lines of dropped records"
  echo "a client behind a datagram-flipping proxy raced to the same standings"
  ;;
flip-stream)
  grep -q "^flipping proxy: .*, [1-9][0-9]* flipped reads$" "$logs/proxy.txt" || fail "no read of the stream was flipped"
  # A client whose stream broke left, and its car left the server's race.
  if [ -z "$(standings client1)" ] && [ -z "${told:-}" ]; then
    grep -q "^Demo: the client lost its server and leaves$" "$logs/client1.txt" || fail "client1 neither finished nor left"
    grep -q "^Player [0-9]* left: car [0-9]* is out of the race$" "$logs/server.txt" ||
      fail "the server did not take the car of the client that left out of the race"
  fi
  echo "a client behind a stream-flipping proxy finished or left, and held nobody's race"
  ;;
late-client)
  [ "$finished" = 2 ] || fail "not both clients finished"
  ! grep -q "stopped waiting for the session" "$logs/server.txt" || fail "the server gave up on the late client"
  echo "a client that joined late raced from the start"
  ;;
esac
