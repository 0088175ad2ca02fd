// Shader description files as fuzz input: the input up to its first NUL byte is
// the file read, the rest a second file that Load may bring in ("B.KRS", also
// reachable from itself). Reading never crashes and leaves a description whose
// style table covers every style and whose fragments keep the device's limits.
#include "engine/core/config/krResourceFactory.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderDescriptionFile.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{

class FuzzFiles : public krFileSystem
{
public:
    FuzzFiles(std::string_view a, std::string_view b) : a_(a), b_(b) { MountFirst(this); }

    bool CanRead(const krString& name) override { return Text(name) != nullptr; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const std::string_view* text = Text(name);
        if (text == nullptr) return nullptr;
        return std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(text->begin(), text->end()), name);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

private:
    const std::string_view* Text(const krString& name) const
    {
        if (name.EqualsW(u"A.KRS")) return &a_;
        if (name.EqualsW(u"B.KRS")) return &b_;
        return nullptr;
    }

    std::string_view a_;
    std::string_view b_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    FuzzFiles files(input.substr(0, split),
                    split == input.npos ? std::string_view() : input.substr(split + 1));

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
