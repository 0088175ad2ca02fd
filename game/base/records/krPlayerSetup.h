#pragma once
// One player of the game session, as the game start commands and the network
// code fill it in; the game context keeps the records in the order they came.
#include "engine/core/base/krString.h"

#include <array>
#include <cstdint>
#include <type_traits>

// The player's car set-up as the game menus build it: a fixed layout of plain
// little-endian words whose first kRecordSize bytes are the record that travels
// between peers (krCarSetupFields.h); the rest is zero. Replays store its first
// 512 bytes, so it holds no pointer and no handle.
struct krCarSetupBlock
{
    static constexpr size_t kSize = 1024;
    static constexpr size_t kRecordSize = 572;
    static constexpr size_t kReplayedSize = 512;
    std::array<uint8_t, kSize> bytes{};
};
static_assert(sizeof(krCarSetupBlock) == krCarSetupBlock::kSize);
static_assert(std::is_trivially_copyable_v<krCarSetupBlock>);

struct krPlayerSetup
{
    // The player's place in the session's list (AI drivers: 1 to the AI count).
    int32_t slotIndex = 0;
    int32_t leadingWord = 0;
    // Compared with the context's local player id; 0 for AI players.
    uint64_t playerId = 0;
    krString name;
    krString car;
    krString character;
    krCarSetupBlock carSetup;
    int32_t words[4] = {};
    // 1 to the AI count for AI drivers, 0 for players.
    int32_t aiNumber = 0;
    bool ai = false;
    // Non-zero: the record gets no local player slot.
    int32_t noSlot = 0;
    // 0 to 1, as the host hears the player's loading screen report it.
    float loadProgress = 0.0f;
    // Cleared when the player's machine leaves the session.
    bool connected = true;
    // The game layer's local player slot this record drives; -1 until the level
    // start gives it one.
    int32_t localSlot = -1;
    // The car the player rides in, as the rush mode's player creation sets it.
    int32_t carEntityId = 0;
    // The fourth is the AI difficulty, the eighth the hit-point multiplier.
    float factors[9] = {1, 1, 1, 1, 1, 5, 1, 1, 1};
    static constexpr int kDifficulty = 3;
    static constexpr int kHitPointMultiplier = 7;

    // A direct server's place for a player that no one has taken yet.
    bool IsFreeRemotePlace() const { return !ai && !connected && playerId == 0; }
};

// A record as the session makes one before filling it: the name "Player", the
// car "Random".
krPlayerSetup DefaultPlayerSetup();
