#pragma once
// The faces installed on the system, found through fontconfig with its
// substitutions (a family that is not installed still gets its nearest face).
#include "platform/font/FontTypes.h"
#include "platform/font/FreeTypeFace.h"

#include <optional>

struct _FcConfig;

namespace font
{

class InstalledFonts
{
public:
    InstalledFonts() = default;
    ~InstalledFonts();
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

    // The file and face index that best matches the request; none when
    // fontconfig has no configuration or no scalable face at all. The
    // configuration is loaded at the first call.
    std::optional<FaceSource> Find(const FontRequest& request);

private:
    _FcConfig* config_ = nullptr;
    bool loaded_ = false;
};

} // namespace font
