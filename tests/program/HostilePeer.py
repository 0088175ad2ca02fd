#!/usr/bin/env python3
"""HostilePeer.py <host> <game port> <discovery port> [<lobby service port>]
HostilePeer.py --squat <host> <game port>

A third process that a multiplayer race must shrug off: 10,000 malformed
datagrams (0, 15, 1,163 and 1,165 bytes, and hellos of connections that do
not exist) to the server's UDP port and to the discovery port, then TCP
connections to the server that send truncated frames (half a header, total
lengths 0, 11 and 2^31 - 1, a frame cut inside its payload) and close; with
a lobby service's port, the same cuts of the service's frames to it and then
400 connections in a burst, each with a frame of length 0. A game
port of 0 (a race without a direct server) sends every datagram to the
discovery port and opens no game connection.
Prints what it sent; every send error is ignored, as a real attacker's are.

With --squat it comes before the clients and stays until SIGTERM: two TCP
connections to the server, one silent and one that sends 16 bytes of junk,
both kept open, and hellos for the first connection ids the server hands
out (0x40000000 to 0x40000003, with guessed tokens and in the old 16-byte
form) every 2 ms from 127.0.0.1, reading whatever the server sends back.
On SIGTERM it prints what it sent and how many bytes of the server's stream
reached it, and exits 0.
"""
import random
import signal
import socket
import struct
import sys
import time

HELLO_TARGET = 0x0458F37F
UDP_CONNECT = 0x3232701D


def datagrams(count, rng):
    sizes = [0, 15, 1163, 1165]
    for i in range(count):
        if i % 5 == 4:
            # A hello's form, of a connection id nobody was given.
            yield struct.pack("<iIii", HELLO_TARGET, UDP_CONNECT, 16, rng.randrange(-2**31, 2**31))
        else:
            yield rng.randbytes(sizes[i % 4])


def frames():
    header = struct.pack("<iii", 1, 0x6D935E47, 13)
    yield header[:6]
    for total in (0, 11, 2**31 - 1):
        yield struct.pack("<iii", 1, 0x6D935E47, total) + b"\x00" * 4
    yield struct.pack("<iii", 1, 0x779B179D, 112) + b"x" * 50


def lobby_frames():
    # u32 length of what follows, u16 type: a hello's start, lengths 0, 1
    # and 2^31 - 1, a message before any hello, a hello cut inside its body.
    yield struct.pack("<I", 6)[:3]
    for length in (0, 1, 2**31 - 1):
        yield struct.pack("<IH", length, 1)
    yield struct.pack("<IH", 2, 0xFFFF)
    yield struct.pack("<IH", 100, 1) + b"x" * 40


def send_frames(host, port, cuts):
    opened = 0
    for frame in cuts:
        try:
            with socket.create_connection((host, port), timeout=60) as stream:
                opened += 1
                stream.sendall(frame)
                time.sleep(0.05)
        except OSError:
            pass
    return opened


def squat(host, game):
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    streams = []
    for first in (b"", b"\x5a" * 16):
        try:
            stream = socket.create_connection((host, game), timeout=2)
            stream.sendall(first)
            stream.setblocking(False)
            streams.append(stream)
        except OSError:
            pass
    print("hostile squatter: squatting", flush=True)
    rng = random.Random(11)
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.setblocking(False)
    hellos = received = 0
    while not stop:
        for connection in range(0x40000000, 0x40000004):
            token = rng.getrandbits(64)
            for hello in (struct.pack("<iIiiQ", HELLO_TARGET, UDP_CONNECT, 24, connection, token),
                          struct.pack("<iIii", HELLO_TARGET, UDP_CONNECT, 16, connection)):
                try:
                    udp.sendto(hello, (host, game))
                    hellos += 1
                except OSError:
                    pass
        for source in [udp] + streams:
            try:
                while True:
                    data = source.recv(65536)
                    if not data:
                        break
                    received += len(data)
            except OSError:
                pass
        time.sleep(0.002)
    print(f"hostile squatter: {len(streams)} connections held, {hellos} hellos sent, "
          f"{received} bytes received")


def burst(host, port, count):
    """Connections as fast as they open, each with a frame of length 0."""
    opened = 0
    for _ in range(count):
        try:
            with socket.create_connection((host, port), timeout=2) as stream:
                stream.sendall(struct.pack("<IH", 0, 1))
                opened += 1
        except OSError:
            pass
    return opened


def main():
    if sys.argv[1] == "--squat":
        squat(sys.argv[2], int(sys.argv[3]))
        return
    host, game, discovery = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    lobby = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    rng = random.Random(7)
    sent = 0
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    for i, datagram in enumerate(datagrams(10000, rng)):
        try:
            udp.sendto(datagram, (host, game if game and i % 2 == 0 else discovery))
            sent += 1
        except OSError:
            pass
        if i % 500 == 499:
            time.sleep(0.01)
    udp.close()
    opened = send_frames(host, game, frames()) if game else 0
    print(f"hostile peer: {sent} datagrams sent, {opened} connections with truncated frames", end="")
    if lobby:
        opened = send_frames(host, lobby, lobby_frames()) + burst(host, lobby, 400)
        print(f", {opened} lobby connections with truncated frames", end="")
    print()


if __name__ == "__main__":
    main()
