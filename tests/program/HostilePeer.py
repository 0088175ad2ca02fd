#!/usr/bin/env python3
"""HostilePeer.py <host> <game port> <discovery port>

A third process that a multiplayer race must shrug off: 10,000 malformed
datagrams (0, 15, 1,163 and 1,165 bytes, and hellos of connections that do
not exist) to the server's UDP port and to the discovery port, then TCP
connections to the server that send truncated frames (half a header, total
lengths 0, 11 and 2^31 - 1, a frame cut inside its payload) and close.
Prints what it sent; every send error is ignored, as a real attacker's are.
"""
import random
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


def main():
    host, game, discovery = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(7)
    sent = 0
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    for i, datagram in enumerate(datagrams(10000, rng)):
        try:
            udp.sendto(datagram, (host, game if i % 2 == 0 else discovery))
            sent += 1
        except OSError:
            pass
        if i % 500 == 499:
            time.sleep(0.01)
    udp.close()
    opened = 0
    for frame in frames():
        try:
            with socket.create_connection((host, game), timeout=2) as stream:
                opened += 1
                stream.sendall(frame)
                time.sleep(0.05)
        except OSError:
            pass
    print(f"hostile peer: {sent} datagrams sent, {opened} connections with truncated frames")


if __name__ == "__main__":
    main()
