#pragma once
// LobbyEventFuzz's input: frames of {u8 kind, u16 length (little-endian),
// bytes}. What each kind does with its bytes is the harness's. Header-only.
#include <cstdint>
#include <string>
#include <string_view>

namespace lobbyfuzz
{

enum Kind : uint8_t
{
    kLobbyData,
    kMemberData,
    kChat,
    kPacket,
    kPersonaName,
    kKindCount,
};

inline void AppendLobbyFrame(std::string& input, Kind kind, std::string_view bytes)
{
    input += char(kind);
    input += char(bytes.size() & 0xFF);
    input += char((bytes.size() >> 8) & 0xFF);
    input.append(bytes.substr(0, 0xFFFF));
}

} // namespace lobbyfuzz
