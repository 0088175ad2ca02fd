// Icon files as buttons load them: at the size of the file's first picture,
// whatever the file says.
#include "fuzz/support/FuzzCheck.h"
#include "platform/ui/IconFile.h"

#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string why;
    const auto icon = ui::LoadIconFile(std::span<const uint8_t>(data, size), &why);
    if (!icon)
    {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(icon->width > 0 && icon->width <= 256);
    FUZZ_CHECK(icon->height == icon->width);
    FUZZ_CHECK(icon->pixels.size() == size_t(icon->width) * size_t(icon->height));
    return 0;
}
