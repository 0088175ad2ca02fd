#pragma once
// A whole engine file in memory, for readers that parse from bytes.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <optional>
#include <vector>

// Null when the file holds more than limit bytes; a missing file reads as none.
std::optional<std::vector<uint8_t>> ReadFileBytes(const krString& path, int32_t limit);
