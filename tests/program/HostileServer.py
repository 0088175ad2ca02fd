#!/usr/bin/env python3
"""HostileServer.py

A direct game server that is none: it listens on a free port of 127.0.0.1
(printing "hostile server at port <n>"), takes one client's login, hands it a
token and a connection id as a server would, then floods it with 3,000
script events "Say" and closes the connection. The client must show a
bounded number of the lines and, without its server, leave by itself.
Prints what it sent and exits once the client is gone.
"""
import socket
import struct

POLYNOMIAL = 0x04C11DB7
TABLE = []
for byte in range(256):
    register = byte << 24
    for _ in range(8):
        register = ((register << 1) ^ POLYNOMIAL if register & 0x80000000 else register << 1) & 0xFFFFFFFF
    TABLE.append(register)


def class_id(name):
    """The id a message class has: the CRC of its name from the first seed that makes it positive."""
    data = name.encode()
    seed = 0
    while True:
        crc = seed
        for byte in data:
            crc = ((crc << 8) & 0xFFFFFFFF) ^ TABLE[(crc >> 24) ^ byte]
        value = crc ^ len(data)
        if 0 < value < 0x80000000:
            return value
        seed += 1


def packet(target, message, payload):
    return struct.pack("<iIi", target, class_id(message), 12 + len(payload)) + payload


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print(f"hostile server at port {listener.getsockname()[1]}", flush=True)
    client, _ = listener.accept()
    login = b""
    while len(login) < 16:
        data = client.recv(16 - len(login))
        if not data:
            break
        login += data
    stream = packet(1, "krDirectToken", struct.pack("<Q", 0x1234)) + \
        packet(1, "krConfirmMessage", struct.pack("<i", 0x40000000))
    for i in range(3000):
        stream += packet(1, "krSteamMessage", f'Say("spam {i}")'.encode())
    client.sendall(stream)
    client.shutdown(socket.SHUT_WR)
    # Until the client closes its end.
    while client.recv(65536):
        pass
    client.close()
    print(f"hostile server: {len(login)} login bytes read, 3000 events sent")


if __name__ == "__main__":
    main()
