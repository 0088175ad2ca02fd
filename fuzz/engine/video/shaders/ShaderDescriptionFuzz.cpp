// Shader description files as fuzz input: the input up to its first NUL byte is
// the file read, the rest a second file that Load may bring in ("B.KRS", also
// reachable from itself). Reading never crashes and leaves a description whose
// style table covers every style and whose fragments keep the device's limits.
#include "engine/core/io/krResourceFactory.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderDescriptionFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    fuzz::FuzzFiles files;
    files.Put(u"A.KRS", input.substr(0, split));
    files.Put(u"B.KRS", split == input.npos ? std::string_view() : input.substr(split + 1));

    krShaderDescription description;
    description.Path = krString(u"A.KRS");
    ReadShaderDescriptionFile(description, description.Path);

    for (const krShaderStyle& style : description.Styles)
    {
        FUZZ_CHECK(style.StyleId >= 0 && size_t(style.StyleId) < description.StyleTable.size());
        for (const krShaderTechnique& technique : style.Techniques)
            for (const krShaderPass& pass : technique.Passes)
                for (const krShaderFragment& fragment : pass.Fragments)
                    FUZZ_CHECK(fragment.ClipPlanes.size() <= kMaxShaderClipPlanes);
    }
    return 0;
}
