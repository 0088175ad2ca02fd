#pragma once
// The messages of a game session that reach the game root from other machines.
// Their payloads arrive as raw bytes of any length, so the records are untyped
// and every handler checks the size before it reads.
#include "engine/core/base/krClass.h"
#include "engine/net/krNetSessionMessages.h"

#include <cstdint>

// The lobby messages between the roots of a game's peers. Create game, join
// game and terminate are names and ids only: nothing sends or handles them.
KR_MESSAGE_CLASS(krCreateGameMessage, void)
KR_MESSAGE_CLASS(krJoinGameMessage, void)
// int32: the number of the client's unreliable channel.
KR_MESSAGE_CLASS(krConfirmMessage, void)
// 1 byte: a load progress times 255.
KR_MESSAGE_CLASS(krProgressMessage, void)
KR_MESSAGE_CLASS(krTerminateMessage, void)
// 1 byte that carries no meaning; the host echoes it unchanged.
KR_MESSAGE_CLASS(krPingMessage, void)
// Bytes 0-127 the name as UTF-16 units, zero-terminated within them; 128-131
// the int32 player index; 132 the AI flag.
KR_MESSAGE_CLASS(krAddPlayerMessage, void)
// Script event text, 8-bit characters, no terminator.
KR_MESSAGE_CLASS(krSteamMessage, void)

// The receivers that session messages are addressed to: the host's root, and
// the root of every peer.
inline constexpr int32_t kHostTarget = 0;
inline constexpr int32_t kRootTarget = 1;

inline constexpr int32_t kPingSize = 1;
inline constexpr int32_t kProgressSize = 1;
inline constexpr int32_t kConfirmSize = 4;
inline constexpr int32_t kAddPlayerSize = 133;
inline constexpr int32_t kAddPlayerNameUnits = 64;
// A Steam packet's 16,384 bytes less its 8-byte header.
inline constexpr int32_t kSteamMessageMaxSize = 16376;
