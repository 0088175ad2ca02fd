#pragma once
// The replay file: a preamble, the recorder's entity id, the set-up of the
// recorded level, the recorded messages and the recording clock at close. All
// values little-endian.
#include <cstdint>

namespace krReplayFormat
{
inline constexpr char kMagic[3] = {'K', 'R', '2'};
// Two words the reader skips.
inline constexpr int32_t kPreambleWord1 = 0;
inline constexpr int32_t kPreambleWord2 = 6;
// Version 2 added the no-slot flag of each player.
inline constexpr int32_t kVersion = 2;
inline constexpr int32_t kFirstVersion = 1;
// Shorter files are not replays.
inline constexpr int32_t kMinFileSize = 10;
// Magic, the two words, the version and the recorder id.
inline constexpr int32_t kHeaderOffset = 19;
// Time, target, message id, reserved word, connection pair, payload length.
inline constexpr int32_t kEventHeaderSize = 28;
// The first seven of a player's nine factors are stored.
inline constexpr int32_t kStoredFactors = 7;
// A player entry with empty names: two counts, the set-up block, the AI number,
// the AI flag, the no-slot flag from version 2 on, and the factors.
inline constexpr int32_t MinPlayerEntrySize(int32_t version)
{
    return 4 + 4 + 512 + 4 + 1 + (version >= 2 ? 1 : 0) + 4 * kStoredFactors;
}
// Without an end record playback ends this long after the last event.
inline constexpr float kEndWithoutRecord = 5.0f;
} // namespace krReplayFormat
