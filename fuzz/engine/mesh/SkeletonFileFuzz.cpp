// The skeleton reader over a memory stream: any input gives bones whose indices
// are the slots 0 to count - 1, each once, within the shader arrays, or none.
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krSkeletonFile.h"
#include "fuzz/support/FuzzCheck.h"

#include <array>

namespace
{

void Mark(const std::vector<krBone>& bones, std::array<int, kMaxBones>& seen, int32_t count)
{
    for (const krBone& bone : bones)
    {
        FUZZ_CHECK(bone.index >= 0 && bone.index < count);
        ++seen[size_t(bone.index)];
        Mark(bone.children, seen, count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMemoryReadStream stream(std::vector<uint8_t>(data, data + size), krString(u"Fuzz.KRSK"));
    std::vector<krBone> bones;
    const bool read = ReadSkeletonFile(stream, krString(u"Fuzz.KRSK"), bones);
    FUZZ_CHECK(read || bones.empty());
    const int32_t count = CountBones(bones);
    FUZZ_CHECK(count <= kMaxBones);
    std::array<int, kMaxBones> seen{};
    Mark(bones, seen, count);
    for (int32_t i = 0; i < count; ++i)
        FUZZ_CHECK(seen[size_t(i)] == 1);
    return 0;
}
