#pragma once
// What a replay file holds, and its reader. The reader checks every count and
// length against the bytes left before it allocates anything: a file that does
// not fit gives no contents and one console line; damaged events end the list
// there. Only key-trigger firings as the recorder writes them are kept, so no
// file byte reaches a handler that reads pointers.
#include "engine/core/base/krString.h"
#include "game/base/records/krPlayerSetup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One recorded message.
struct krReplayEvent
{
    float time = 0.0f;
    int32_t targetId = 0;
    int32_t messageId = 0;
    int32_t connection1 = 0;
    int32_t connection2 = 0;
    std::vector<uint8_t> payload;
};

// One player's stored set-up.
struct krReplayPlayer
{
    krString name;
    krString car;
    std::array<uint8_t, krCarSetupBlock::kReplayedSize> carSetup{};
    int32_t aiNumber = 0;
    bool ai = false;
    // From version 2 on; before it the record keeps its own.
    std::optional<int32_t> noSlot;
    float factors[7] = {};
};

struct krReplayContents
{
    int32_t version = 0;
    std::vector<krString> scripts;
    int32_t lapCount = 0;
    int32_t reservedValue = 0;
    std::vector<krReplayPlayer> players;
    std::vector<krReplayEvent> events;
    float endTime = 0.0f;
};

// The file's whole bytes; the name is for the console lines. Nothing for a
// file that is not a replay or whose set-up does not fit.
std::optional<krReplayContents> ReadReplayFile(std::span<const uint8_t> bytes, const krString& name);

// Writes the stored set-up into a session's records: the list takes the file's
// length, new records start as the default record.
void ApplyReplayPlayers(const std::vector<krReplayPlayer>& players, std::vector<krPlayerSetup>& setups);
