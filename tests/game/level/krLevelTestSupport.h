/*
 * Every read through this helper is named Maps\Test.KRW in failure lines. The failure argument may
 * be null when the caller ignores it.
 */
#pragma once
// Reading level bytes in the level tests.
#include "engine/core/io/krMemoryStream.h"
#include "game/level/krLevelReader.h"

#include <memory>
#include <vector>

inline std::unique_ptr<krLevelData> ReadLevelBytes(std::vector<uint8_t> bytes, krLevelReadFailure* failure = nullptr)
{
    krMemoryReadStream stream(std::move(bytes));
    return krReadLevel(stream, krString(u"Maps\\Test.KRW"), failure);
}
