#pragma once
// Writes replay files (".krReplay", versions 1 and 2) field by field from a
// description, little-endian, through the engine's own write stream, for tests
// and fuzz seeds. Counts, lengths and the end record can be set on purpose, so
// that damaged files can be written too.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace replay
{

struct Player
{
    std::u16string name;
    std::u16string car;
    std::array<uint8_t, 512> setup{};
    int32_t aiNumber = 0;
    uint8_t ai = 0;
    // Written from version 2 on.
    uint8_t noSlot = 0;
    float factors[7] = {1, 1, 1, 1, 1, 5, 1};
};

struct Event
{
    float time = 0.0f;
    int32_t target = 0;
    int32_t messageId = 0;
    int32_t reserved = 0;
    int32_t word1 = 0;
    int32_t word2 = 0;
    std::vector<uint8_t> payload;
    // Written in place of the payload's length.
    std::optional<int32_t> length;
};

struct ReplayLayout
{
    std::string magic = "KR2";
    int32_t word1 = 0;
    int32_t word2 = 6;
    int32_t version = 2;
    int32_t recorderId = 3;
    std::vector<std::u16string> scripts;
    // Written in place of the number of scripts.
    std::optional<int32_t> scriptCount;
    int32_t lapCount = -1;
    int32_t reserved = -1;
    std::vector<Player> players;
    // Written in place of the number of players.
    std::optional<int32_t> playerCount;
    std::vector<Event> events;
    // None: the file ends without an end record.
    std::optional<float> endTime = 0.0f;
};

std::vector<uint8_t> WriteReplay(const ReplayLayout& layout);

// A key-trigger firing as the recorder writes it: the time as its payload.
Event KeyTriggerEvent(float time, int32_t target);

// One mission "Scripts\Race01.krScript", 3 laps, player "Bob" in "Car01" with
// a zero set-up block, one firing at 1.5 of entity 65540, closed at 12.25:
// 663 bytes, the set-up at 19, the lap count at 50, the player at 62, the
// event at 627 and the end record at 659.
ReplayLayout WorkedReplay();

// Damaged and hostile files, each with a name that says what is wrong.
std::vector<std::pair<std::string, std::vector<uint8_t>>> DamagedReplays();

} // namespace replay
