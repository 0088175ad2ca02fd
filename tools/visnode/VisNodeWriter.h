#pragma once
// Writes visibility files and their node records field by field from a
// description, little-endian, as each version (5 to 10) stores them, for tests
// and fuzz seeds. Counts can be set on purpose to write damaged records.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace visnode
{

struct Entry
{
    int32_t key = 0;
    std::vector<int32_t> entities;
    std::vector<int32_t> nodes;
};

struct NodeLayout
{
    // Below 6 only the position and the first entry's entities, below 9
    // without the radius, below 10 without the child indices.
    int32_t version = 10;
    krVertex position;
    uint8_t flag = 0;
    float radius = 0.0f;
    std::vector<Entry> entries;
    std::vector<int32_t> traffic;
    std::vector<int32_t> children;
    // Written in place of the number of children.
    std::optional<int32_t> childCount;
};

struct FileLayout
{
    // Each node is written with this version; below 8 without the cursor.
    int32_t version = 10;
    uint8_t enabled = 1;
    int32_t rangeFirst = 0;
    int32_t rangeEnd = 0;
    int32_t cursor = 0;
    int32_t baseEntityId = 0;
    std::vector<NodeLayout> nodes;
};

std::vector<uint8_t> WriteVisNode(const NodeLayout& layout);
std::vector<uint8_t> WriteVisFile(const FileLayout& layout);

} // namespace visnode
