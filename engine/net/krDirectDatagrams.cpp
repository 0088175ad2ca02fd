#include "engine/net/krDirectDatagrams.h"

#include "engine/net/krNetPacket.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr size_t kDiscoveryNameOffset = 12;
constexpr size_t kDiscoveryBlockOffset = 140;
} // namespace

std::array<uint8_t, kDiscoveryDatagramSize> WriteDiscoveryDatagram(const krServerInfo& info,
                                                                   int32_t firstWord, int32_t secondWord)
{
    std::array<uint8_t, kDiscoveryDatagramSize> datagram{};
    WriteNetPacketWord(datagram.data(), info.information);
    WriteNetPacketWord(datagram.data() + 4, firstWord);
    WriteNetPacketWord(datagram.data() + 8, secondWord);
    const int32_t units = std::min(info.name.Length(), kDiscoveryNameUnits);
    const char16_t* name = info.name.CStr();
    for (int32_t i = 0; i < units; ++i)
    {
        datagram[kDiscoveryNameOffset + size_t(2 * i)] = uint8_t(name[i] & 0xFF);
        datagram[kDiscoveryNameOffset + size_t(2 * i) + 1] = uint8_t(name[i] >> 8);
    }
    std::memcpy(datagram.data() + kDiscoveryBlockOffset, info.data, sizeof(info.data));
    return datagram;
}

std::optional<krServerInfo> ReadDiscoveryDatagram(std::span<const uint8_t> datagram, const net::Address& from)
{
    if (datagram.size() != kDiscoveryDatagramSize) return std::nullopt;
    krServerInfo info;
    info.information = ReadNetPacketWord(datagram.data());
    info.firstWord = ReadNetPacketWord(datagram.data() + 4);
    info.address = NetAddressText(from);
    info.secondWord = ReadNetPacketWord(datagram.data() + 8);
    std::u16string name;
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

std::array<uint8_t, kUdpHelloSize> WriteUdpHello(int32_t connectionId)
{
    std::array<uint8_t, kUdpHelloSize> hello{};
    WriteNetPacketWord(hello.data(), kUdpHelloMarker);
    WriteNetPacketWord(hello.data() + 4, krUDPConnect::ClassId);
    WriteNetPacketWord(hello.data() + 8, int32_t(kUdpHelloSize));
    WriteNetPacketWord(hello.data() + 12, connectionId);
    return hello;
}

std::optional<int32_t> ReadUdpHello(std::span<const uint8_t> datagram)
{
    if (datagram.size() != kUdpHelloSize || ReadNetPacketWord(datagram.data() + 4) != krUDPConnect::ClassId ||
        ReadNetPacketWord(datagram.data() + 8) != int32_t(kUdpHelloSize))
        return std::nullopt;
    return ReadNetPacketWord(datagram.data() + 12);
}

krString NetAddressText(const net::Address& address)
{
    return krString::Format(u"%d.%d.%d.%d", int32_t(address.ip >> 24), int32_t(address.ip >> 16 & 255),
                            int32_t(address.ip >> 8 & 255), int32_t(address.ip & 255));
}
