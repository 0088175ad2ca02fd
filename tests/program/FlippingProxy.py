#!/usr/bin/env python3
"""FlippingProxy.py <datagrams|stream> <server port>

Stands between one client and a direct game server on 127.0.0.1: the client
connects to the proxy's port, whose stream and datagrams go on to the server's
port (one TCP connection and one UDP socket toward the server for each client
connection, at most four), and what comes back goes to the client. It prints
"flipping proxy at port <port>" once it listens on that port for both.

Until SIGUSR1 it passes every byte as it is. From then on it flips bytes of
what the server sends, with a seeded generator: in "datagrams" mode one to
four payload bytes (past a packet's 12-byte header) in a quarter of the
datagrams, in "stream" mode one byte of a quarter of the reads of the
stream, until it has flipped 400 datagrams or 8 reads, when it says
"flipping proxy: done flipping". It ends by
itself once every client it took has closed its connection and stayed
silent for five seconds (or at SIGTERM), prints what it passed and flipped,
and exits 0.
"""
import random
import select
import signal
import socket
import sys
import time

HEADER = 12
MAX_FLIPPED_DATAGRAMS = 400
MAX_FLIPPED_READS = 8
MAX_CLIENTS = 4
QUIET_END = 5.0


class Proxy:
    def __init__(self, mode, server_port):
        self.mode = mode
        self.server = ("127.0.0.1", server_port)
        self.rng = random.Random(195)
        self.flipping = False
        self.flipping_told = False
        self.done = False
        self.done_told = False
        self.stopping = False
        self.counts = {"datagrams": 0, "flipped datagrams": 0, "stream bytes": 0, "flipped reads": 0}
        self.listener, self.udp = self.bind_pair()
        # client stream -> server stream, and back; client UDP address -> server-side socket.
        self.streams = {}
        self.upstream = {}
        self.clients_seen = 0
        self.last_activity = time.monotonic()

    @staticmethod
    def bind_pair():
        # A TCP and a UDP socket on one port number, as the game's server has.
        for _ in range(100):
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            listener.bind(("127.0.0.1", 0))
            port = listener.getsockname()[1]
            udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            try:
                udp.bind(("127.0.0.1", port))
            except OSError:
                listener.close()
                udp.close()
                continue
            listener.listen(MAX_CLIENTS)
            return listener, udp
        raise SystemExit("no port for both the stream and the datagrams")

    def takes_flip(self, what, limit):
        # A quarter of what passes once flipping started, up to the limit.
        if not self.flipping or self.rng.random() >= 0.25 or self.counts[what] >= limit:
            return False
        self.counts[what] += 1
        self.done = self.counts[what] == limit
        return True

    def flip_datagram(self, data):
        if len(data) <= HEADER or not self.takes_flip("flipped datagrams", MAX_FLIPPED_DATAGRAMS):
            return data
        flipped = bytearray(data)
        for _ in range(self.rng.randint(1, 4)):
            flipped[self.rng.randrange(HEADER, len(flipped))] ^= self.rng.randrange(1, 256)
        return bytes(flipped)

    def flip_stream(self, data):
        if self.mode != "stream" or not self.takes_flip("flipped reads", MAX_FLIPPED_READS):
            return data
        flipped = bytearray(data)
        flipped[self.rng.randrange(len(flipped))] ^= self.rng.randrange(1, 256)
        return bytes(flipped)

    def close_pair(self, sock):
        other = self.streams.pop(sock, None)
        sock.close()
        if other is not None:
            self.streams.pop(other, None)
            other.close()

    def accept(self):
        client, _ = self.listener.accept()
        if self.clients_seen >= MAX_CLIENTS:
            client.close()
            return
        self.clients_seen += 1
        server = socket.create_connection(self.server)
        self.streams[client] = server
        self.streams[server] = client

    def pass_stream(self, sock):
        try:
            data = sock.recv(65536)
        except OSError:
            data = b""
        if not data:
            self.close_pair(sock)
            return
        other = self.streams.get(sock)
        if other is None:
            return
        from_server = sock.getpeername() == self.server
        if from_server:
            data = self.flip_stream(data)
        self.counts["stream bytes"] += len(data)
        try:
            other.sendall(data)
        except OSError:
            self.close_pair(sock)

    def from_client(self):
        data, address = self.udp.recvfrom(65536)
        toward = self.upstream.get(address)
        if toward is None:
            if len(self.upstream) >= MAX_CLIENTS:
                return
            toward = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            toward.bind(("127.0.0.1", 0))
            self.upstream[address] = toward
        toward.sendto(data, self.server)

    def from_server(self, toward):
        data, sender = toward.recvfrom(65536)
        if sender != self.server:
            return
        address = next(a for a, s in self.upstream.items() if s is toward)
        self.counts["datagrams"] += 1
        if self.mode == "datagrams":
            data = self.flip_datagram(data)
        self.udp.sendto(data, address)

    def finished(self):
        if self.stopping:
            return True
        return self.clients_seen > 0 and not self.streams and time.monotonic() - self.last_activity > QUIET_END

    def run(self):
        print(f"flipping proxy at port {self.listener.getsockname()[1]}", flush=True)
        while not self.finished():
            sockets = [self.listener, self.udp, *self.streams, *self.upstream.values()]
            try:
                readable, _, _ = select.select(sockets, [], [], 0.5)
            except InterruptedError:
                continue
            if self.flipping and not self.flipping_told:
                self.flipping_told = True
                print("flipping proxy: flipping from now on", flush=True)
            if self.done and not self.done_told:
                self.done_told = True
                print("flipping proxy: done flipping", flush=True)
            for sock in readable:
                self.last_activity = time.monotonic()
                if sock is self.listener:
                    self.accept()
                elif sock is self.udp:
                    self.from_client()
                elif sock in self.streams:
                    self.pass_stream(sock)
                else:
                    self.from_server(sock)
        print("flipping proxy: " + ", ".join(f"{v} {k}" for k, v in self.counts.items()), flush=True)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("datagrams", "stream"):
        sys.exit(__doc__)
    proxy = Proxy(sys.argv[1], int(sys.argv[2]))

    def start_flipping(*_):
        proxy.flipping = True

    def stop(*_):
        proxy.stopping = True

    signal.signal(signal.SIGUSR1, start_flipping)
    signal.signal(signal.SIGTERM, stop)
    proxy.run()


if __name__ == "__main__":
    main()
