#pragma once
// Font files registered for this process alone, and fonts opened from them or,
// failing that, from the faces installed on the system. One library serves one
// thread.
#include "platform/font/Font.h"
#include "platform/font/FontTypes.h"
#include "platform/font/InstalledFonts.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace font
{

struct FontOpening
{
    std::unique_ptr<Font> font; // null on failure
    std::string message;        // why it failed
};

class FontLibrary
{
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds every face of a font file, under its family names, for this process
    // only. `source` names the registration (the caller's path) for removal;
    // adding a source again replaces its faces. `metrics` is the metrics file
    // of a Type 1 font, empty otherwise. Nothing is added when any face of the
    // file cannot be read.
    FontStatus AddPrivateFont(std::string_view source, std::span<const uint8_t> bytes,
                              std::span<const uint8_t> metrics = {});
    // False when the source was not registered. Fonts already open stay usable.
    bool RemovePrivateFont(std::string_view source);
    size_t GetPrivateFaceCount() const;
    // Every family name the private faces answer to, once each, in registration order.
    std::vector<std::string> GetPrivateFamilies() const;

    // The closest face of the family among the private faces, else the one the
    // installed faces offer for the request.
    FontOpening CreateFont(const FontRequest& request);

private:
    struct PrivateFace
    {
        FaceSource source;
        std::vector<std::string> families;
        FaceStyle style;
    };
    struct PrivateFile
    {
        std::string source;
        std::vector<PrivateFace> faces;
    };

    const PrivateFace* FindPrivateFace(const FontRequest& request) const;
    FontOpening OpenSized(FaceSource source, const FontRequest& request);

    std::shared_ptr<FreeTypeLibrary> library_;
    std::vector<PrivateFile> files_;
    InstalledFonts installed_;
};

} // namespace font
