/*
 * Packs and unpacks the fixed-size datagrams and the login packet of a direct session, with every
 * word written by WriteNetPacketWord and read by ReadNetPacketWord. The discovery writer and
 * reader share one layout: three words at bytes 0, 4 and 8, the name as UTF-16 units low byte
 * first from byte 12, and the raw block from byte 140. The hello and token helpers pair the same
 * way. ReadUdpHello rejects anything whose size, class id or length word differs from what
 * WriteUdpHello puts there.
 */
#include "engine/net/krDirectDatagrams.h"

#include "engine/net/krNetPacket.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Three 4-byte words come before the name, and the name field spans 128 bytes (64 units) up to the
// block at 140.
constexpr size_t kDiscoveryNameOffset = 12;
constexpr size_t kDiscoveryBlockOffset = 140;
} // namespace

std::array<uint8_t, kDiscoveryDatagramSize> WriteDiscoveryDatagram(const krServerInfo& info,
                                                                   int32_t firstWord, int32_t secondWord)
{
    // Value-initialised, so every byte not written below is zero; a name of at most 63 units
    // therefore always leaves a zero unit after it.
    std::array<uint8_t, kDiscoveryDatagramSize> datagram{};
    WriteNetPacketWord(datagram.data(), info.information);
    WriteNetPacketWord(datagram.data() + 4, firstWord);
    WriteNetPacketWord(datagram.data() + 8, secondWord);
    // A 5-unit name fills bytes 12 to 21, and the rest of the field stays zero.
    const int32_t units = std::min(info.name.Length(), kDiscoveryNameUnits);
    const char16_t* name = info.name.CStr();
    for (int32_t i = 0; i < units; ++i)
    {
        datagram[kDiscoveryNameOffset + size_t(2 * i)] = uint8_t(name[i] & 0xFF);
        datagram[kDiscoveryNameOffset + size_t(2 * i) + 1] = uint8_t(name[i] >> 8);
    }
    // Copies the whole data array, which fills the datagram from byte 140 to its end at 1,164.
    std::memcpy(datagram.data() + kDiscoveryBlockOffset, info.data, sizeof(info.data));
    return datagram;
}

std::optional<krServerInfo> ReadDiscoveryDatagram(std::span<const uint8_t> datagram, const net::Address& from)
{
    // Size is the only check here, so any 1,164-byte datagram yields a record with whatever its
    // words hold.
    if (datagram.size() != kDiscoveryDatagramSize) return std::nullopt;
    krServerInfo info;
    info.information = ReadNetPacketWord(datagram.data());
    info.firstWord = ReadNetPacketWord(datagram.data() + 4);
    // The address is the datagram's sender, as text without a port.
    info.address = NetAddressText(from);
    info.secondWord = ReadNetPacketWord(datagram.data() + 8);
    std::u16string name;
    // The 64th unit of the field is never read, so a name with no zero unit stops after 63.
    for (int32_t i = 0; i < kDiscoveryNameUnits; ++i)
    {
        const size_t at = kDiscoveryNameOffset + size_t(2 * i);
        const char16_t unit = char16_t(datagram[at] | datagram[at + 1] << 8);
        if (unit == 0) break;
        name.push_back(unit);
    }
    info.name = krString(std::u16string_view(name));
    std::memcpy(info.data, datagram.data() + kDiscoveryBlockOffset, sizeof(info.data));
    return info;
}

std::array<uint8_t, kUdpHelloSize> WriteUdpHello(int32_t connectionId, uint64_t token)
{
    std::array<uint8_t, kUdpHelloSize> hello{};
    WriteNetPacketWord(hello.data(), kUdpHelloMarker);
    WriteNetPacketWord(hello.data() + 4, krUDPConnect::ClassId);
    WriteNetPacketWord(hello.data() + 8, int32_t(kUdpHelloSize));
    WriteNetPacketWord(hello.data() + 12, connectionId);
    const std::array<uint8_t, kDirectTokenSize> tokenBytes = WriteDirectToken(token);
    std::copy(tokenBytes.begin(), tokenBytes.end(), hello.begin() + 16);
    return hello;
}

std::optional<krUdpHello> ReadUdpHello(std::span<const uint8_t> datagram)
{
    // Checks the size, the class id at byte 4 and the length word at byte 8; the word at byte 0 is
    // not compared.
    if (datagram.size() != kUdpHelloSize || ReadNetPacketWord(datagram.data() + 4) != krUDPConnect::ClassId ||
        ReadNetPacketWord(datagram.data() + 8) != int32_t(kUdpHelloSize))
        return std::nullopt;
    return krUdpHello{ReadNetPacketWord(datagram.data() + 12),
                      ReadDirectToken(datagram.subspan<16, kDirectTokenSize>())};
}

std::array<uint8_t, kDirectLoginPacketSize> WriteDirectLogin()
{
    std::array<uint8_t, kDirectLoginPacketSize> packet{};
    WriteNetPacketHeader(packet.data(), 0, krDirectLogin::ClassId, kDirectLoginSize);
    WriteNetPacketWord(packet.data() + kNetPacketHeaderSize, kDirectSessionVersion);
    return packet;
}

std::array<uint8_t, kDirectTokenSize> WriteDirectToken(uint64_t token)
{
    std::array<uint8_t, kDirectTokenSize> bytes{};
    // Little-endian: the token 0x0102 gives the bytes 0x02 and 0x01, followed by six zeros.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(token >> (8 * i));
    return bytes;
}

uint64_t ReadDirectToken(std::span<const uint8_t, kDirectTokenSize> bytes)
{
    uint64_t token = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        token |= uint64_t(bytes[i]) << (8 * i);
    return token;
}

krString NetAddressText(const net::Address& address)
{
    // The IP is a 32-bit value read top byte first, so 0x0A000001 prints as 10.0.0.1.
    return krString::Format(u"%d.%d.%d.%d", int32_t(address.ip >> 24), int32_t(address.ip >> 16 & 255),
                            int32_t(address.ip >> 8 & 255), int32_t(address.ip & 255));
}
