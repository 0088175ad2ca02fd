#pragma once
// Files that belong together, written as one: every file's bytes go under a
// temporary name ("<name>.tmp") first, on the disk, and only when all of them are written
// does each take its old file's place, so that a write that fails leaves every
// old file as it was.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

struct krFileToWrite
{
    krString name;
    std::vector<uint8_t> bytes;
};

// False, with the reason in whyNot, when a temporary could not be written or
// could not take its file's place.
bool WriteFilesTogether(const std::vector<krFileToWrite>& files, krString& whyNot);
