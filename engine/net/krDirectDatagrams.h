#pragma once
// The two datagrams of a direct session that are no engine packet stream:
// the server's discovery broadcast (1,164 bytes: information word, two
// configuration words, a 64-unit UTF-16 name field, a 1,024-byte block) and
// the client's 16-byte UDP hello naming its connection id. Readers take only
// datagrams of exactly their size and form.
#include "engine/net/krNetSessionMessages.h"
#include "platform/net/Sockets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr size_t kDiscoveryDatagramSize = 1164;
inline constexpr int32_t kDiscoveryNameUnits = 63;
inline constexpr size_t kUdpHelloSize = 16;
inline constexpr int32_t kUdpHelloMarker = 0x0458F37F;

// The name is cut to 63 units so that its terminator always fits.
std::array<uint8_t, kDiscoveryDatagramSize> WriteDiscoveryDatagram(const krServerInfo& info,
                                                                   int32_t firstWord, int32_t secondWord);
// The record a client hands its session object, with the sender's address as
// text; none for a datagram of another size. A name without terminator ends
// after 63 units.
std::optional<krServerInfo> ReadDiscoveryDatagram(std::span<const uint8_t> datagram,
                                                  const net::Address& from);

std::array<uint8_t, kUdpHelloSize> WriteUdpHello(int32_t connectionId);
// The connection id of a well-formed hello: 16 bytes, krUDPConnect's id and the length 16.
std::optional<int32_t> ReadUdpHello(std::span<const uint8_t> datagram);

// "a.b.c.d" of an address, first byte first.
krString NetAddressText(const net::Address& address);
