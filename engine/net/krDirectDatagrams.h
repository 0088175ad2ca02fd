#pragma once
// The two datagrams of a direct session that are no engine packet stream:
// the server's discovery broadcast (1,164 bytes: information word, two
// configuration words, a 64-unit UTF-16 name field, a 1,024-byte block) and
// the client's 24-byte UDP hello naming its connection id and the token the
// server gave it; and the login that opens a client's stream. Readers take
// only datagrams and packets of exactly their size and form.
#include "engine/net/krNetSessionMessages.h"
#include "platform/net/Sockets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr size_t kDiscoveryDatagramSize = 1164;
inline constexpr int32_t kDiscoveryNameUnits = 63;
inline constexpr size_t kUdpHelloSize = 24;
inline constexpr size_t kDirectLoginPacketSize = 16;
inline constexpr int32_t kUdpHelloMarker = 0x0458F37F;

// The name is cut to 63 units so that its terminator always fits.
std::array<uint8_t, kDiscoveryDatagramSize> WriteDiscoveryDatagram(const krServerInfo& info,
                                                                   int32_t firstWord, int32_t secondWord);
// The record a client hands its session object, with the sender's address as
// text; none for a datagram of another size. A name without terminator ends
// after 63 units.
std::optional<krServerInfo> ReadDiscoveryDatagram(std::span<const uint8_t> datagram,
                                                  const net::Address& from);

struct krUdpHello
{
    int32_t connectionId = 0;
    uint64_t token = 0;
};

std::array<uint8_t, kUdpHelloSize> WriteUdpHello(int32_t connectionId, uint64_t token);
// What a well-formed hello names: 24 bytes, krUDPConnect's id, the length 24,
// the connection id and the token, low word first.
std::optional<krUdpHello> ReadUdpHello(std::span<const uint8_t> datagram);

// The login packet: to target 0, krDirectLogin, the session's version.
std::array<uint8_t, kDirectLoginPacketSize> WriteDirectLogin();
// The token's 8 bytes, low byte first, and back.
std::array<uint8_t, kDirectTokenSize> WriteDirectToken(uint64_t token);
uint64_t ReadDirectToken(std::span<const uint8_t, kDirectTokenSize> bytes);

// "a.b.c.d" of an address, first byte first.
krString NetAddressText(const net::Address& address);
