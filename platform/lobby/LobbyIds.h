#pragma once
// The ids platforms hand out: users in the individual-account layout, every
// odd one with the low word's top bit set (so that ids which split into a
// negative low word are met early), and lobbies with a type of their own.
#include <cstdint>
#include <string>

namespace lobby
{

inline constexpr uint64_t kUserIdBase = 0x0110000100000000ull;
inline constexpr uint64_t kLobbyIdBase = 0x0186000000000000ull;

// The id of the numbered user (from 1).
constexpr uint64_t UserIdFor(uint32_t number)
{
    constexpr uint32_t kLowWordTopBit = 0x80000000u;
    return kUserIdBase | (number % 2 == 1 ? (number | kLowWordTopBit) : number);
}

constexpr uint64_t LobbyIdFor(uint32_t number)
{
    return kLobbyIdBase | number;
}

// The name a user who gave none goes by, the same on the service and the user's own end.
inline std::string DefaultUserName(uint64_t user)
{
    return "User " + std::to_string(user & 0xFFFFFFFFu);
}

} // namespace lobby
