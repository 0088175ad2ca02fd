/*
 * Turns "host:port" text into a net::Address and back. The host is "localhost" or four dotted
 * decimal octets packed first-octet-highest into a 32-bit ip. Parsing splits at the last colon,
 * checks the port against 65535 and then reads exactly four octets of at most 255. Formatting
 * writes the four octets and the port in the same layout.
 */
#include "platform/lobby/LobbyServerAddress.h"

#include <charconv>

namespace lobby
{

namespace
{
// A decimal number of at most the bound, the whole text.
std::optional<uint32_t> ServerAddressNumber(std::string_view text, uint32_t bound)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no sign or spaces, and stop != end rejects trailing text such as "80x".
    if (text.empty() || error != std::errc() || stop != end || value > bound) return std::nullopt;
    return value;
}
} // namespace

std::optional<net::Address> ParseLobbyServerAddress(std::string_view text)
{
    // An IPv4 host has no colon, so a host like "a:b" in "a:b:80" fails later at the octet parse.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> port = ServerAddressNumber(text.substr(colon + 1), 65535);
    std::string_view host = text.substr(0, colon);
    if (!port) return std::nullopt;
    if (host == "localhost") return net::Address{net::kLoopbackIp, uint16_t(*port)};
    uint32_t ip = 0;
    for (int i = 0; i < 4; ++i)
    {
        // The fourth octet takes the rest of the host, so "1.2.3.4.5" fails because "4.5" is not a
        // whole number.
        const size_t dot = i < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos) return std::nullopt;
        const std::optional<uint32_t> byte = ServerAddressNumber(host.substr(0, dot), 255);
        if (!byte) return std::nullopt;
        ip = ip << 8 | *byte;
        // On the last pass dot equals the size, and min keeps remove_prefix within the view.
        host.remove_prefix(std::min(dot + 1, host.size()));
    }
    return net::Address{ip, uint16_t(*port)};
}

std::string FormatLobbyServerAddress(const net::Address& address)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += std::to_string((address.ip >> shift) & 0xFF) + (shift > 0 ? "." : ":");
    return text + std::to_string(address.port);
}

} // namespace lobby
