#pragma once
// The loaded form of one shader description file: the device it was read for,
// its path, the records the file holds, the definitions the load was given and
// the per-style pass masks. Reading fills it (krShaderDescriptionFile.h).
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <cstdint>
#include <vector>

class krVideo;

struct krShaderDescription
{
    krVideo* Video = nullptr; // not owned
    // The resolved path, named in messages.
    krString Path;
    // In file order.
    std::vector<krShaderStyle> Styles;
    // Put before every technique's definitions when a program is compiled.
    std::vector<krShaderDefine> LoadDefines;
    // By style id: bit n set when the style's first technique has a pass of
    // index n (modulo 32). Reading only grows it.
    std::vector<uint32_t> StyleTable;
};
