#pragma once
// Files that belong together, written as one through the program's writer
// (krFileReplacement.h): every file's bytes go to a temporary of this writer's
// own on the disk first, and only when all of them are written does each take
// its old file's place. A write that fails leaves every old file as it was; a
// file that cannot take its place has the files renamed before it put back.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

struct krFileToWrite
{
    krString name;
    std::vector<uint8_t> bytes;
};

// False, with the reason in whyNot, when a file could not be written or could
// not take its old file's place; whyNot then also names every file that holds
// its new bytes because its old one could not be put back.
bool WriteFilesTogether(const std::vector<krFileToWrite>& files, krString& whyNot);
