#pragma once
// Reads a level file into its data and checks all of it before anyone builds
// from it. A file that fails (missing, shorter than the 84 bytes of an empty
// level, a wrong magic, a count beyond the bytes left, an index outside its
// table, a size that does not fit) gives one console line naming the file, the
// section and the offset, and no data.
#include "engine/core/base/krString.h"
#include "game/level/krLevelData.h"

#include <cstdint>
#include <memory>

class krReadStream;

// Where a file failed.
struct krLevelReadFailure
{
    const char* section = "";
    int32_t offset = 0;
};

// The bytes of an empty level: magic, world box and twelve zero counts.
inline constexpr int32_t kLevelMinimumBytes = 84;

std::unique_ptr<krLevelData> krReadLevel(krReadStream& stream, const krString& fileName,
                                         krLevelReadFailure* failure = nullptr);
// Opens the file through the mounted file systems.
std::unique_ptr<krLevelData> krReadLevelFile(const krString& fileName, krLevelReadFailure* failure = nullptr);
