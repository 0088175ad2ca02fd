#pragma once
// Writes visibility sample node records field by field from a description,
// little-endian, as each version of the visibility file stores them, for
// tests and fuzz seeds. Counts can be set on purpose to write damaged records.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace visnode
{

struct EntrySpec
{
    int32_t key = 0;
    std::vector<int32_t> entities;
    std::vector<int32_t> nodes;
};

struct NodeSpec
{
    // Below 9 without the radius, below 10 without the child indices.
    int32_t version = 10;
    krVertex position;
    uint8_t flag = 0;
    float radius = 0.0f;
    std::vector<EntrySpec> entries;
    std::vector<int32_t> traffic;
    std::vector<int32_t> children;
    // Written in place of the number of children.
    std::optional<int32_t> childCount;
};

std::vector<uint8_t> WriteVisNode(const NodeSpec& spec);

} // namespace visnode
