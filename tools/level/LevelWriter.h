#pragma once
// Writes level files (".KRW") field by field from level data, for tests, fuzz
// seeds, benchmarks and the demo. The writer notes where every count and every
// index lies, so that damaged copies can be made on purpose with Truncated and
// PatchInt32.
#include "game/level/krLevelData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelfile
{

enum class FieldKind
{
    Count,     // a record count
    Index,     // an index into a table of `end` entries
    Parent,    // a node's parent; `end` is the node's own index
    LevelSize, // the byte size of a texture level
};

struct Field
{
    std::string name;
    size_t offset = 0;
    FieldKind kind = FieldKind::Count;
    int32_t end = 0;
};

struct LevelFile
{
    std::vector<uint8_t> bytes;
    std::vector<Field> fields;
};

LevelFile WriteLevel(const krLevelData& level);

// The first count bytes.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t count);
// The int32 at offset replaced.
std::vector<uint8_t> PatchInt32(std::vector<uint8_t> bytes, size_t offset, int32_t value);

} // namespace levelfile
