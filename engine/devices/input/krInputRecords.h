#pragma once
// Questions about one frame's buffered records of a device.
#include "platform/input/InputTypes.h"

#include <algorithm>
#include <span>

// A record at that offset that went down (or, with down false, came up).
inline bool HoldsRecord(std::span<const input::Record> records, uint32_t offset, bool down)
{
    return std::any_of(records.begin(), records.end(),
                       [&](const input::Record& record) {
                           return record.offset == offset &&
                                  ((record.data & input::kRecordDown) != 0) == down;
                       });
}
