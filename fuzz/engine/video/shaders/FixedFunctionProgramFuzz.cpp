// Fixed-function program files as fuzz input, read as a vertex and as a pixel
// program. Reading never crashes and keeps no more stages than a device blends.
#include "engine/video/shaders/krFixedFunctionFile.h"
#include "engine/video/shaders/krFixedPixelProgram.h"
#include "engine/video/shaders/krFixedVertexProgram.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzFiles files;
    files.Put(u"A.KRLS", std::string_view(reinterpret_cast<const char*>(data), size));
    const krString path(u"A.KRLS");
    const krFixedVertexProgram vertex(nullptr, path);
    const krFixedPixelProgram pixel(nullptr, path);
    FUZZ_CHECK(vertex.Stages.size() <= size_t(kMaxFixedFunctionStages));
    FUZZ_CHECK(pixel.Stages.size() <= size_t(kMaxFixedFunctionStages));
    return 0;
}
