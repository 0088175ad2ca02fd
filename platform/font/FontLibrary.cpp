/*
 * Keeps privately added font files as shared byte copies, each listed with every face's family
 * names and style, and opens sized fonts on request. CreateFont checks the size, then prefers the
 * private face of the requested family with the smallest style distance. Failing that, it asks the
 * installed set. OpenSized then opens and sizes the face and works out the bold or slant to
 * synthesise. Failures come back as readable messages rather than exceptions.
 */
#include "platform/font/FontLibrary.h"

#include <algorithm>

namespace font
{
namespace
{

// A collection file claiming more faces than this is taken as damaged.
constexpr long kMaxFacesPerFile = 256;

} // namespace

FontLibrary::FontLibrary() : library_(FreeTypeLibrary::Create()) {}

FontLibrary::~FontLibrary() = default;

FontStatus FontLibrary::AddPrivateFont(std::string_view source, std::span<const uint8_t> bytes,
                                       std::span<const uint8_t> metrics)
{
    if (!library_) return FontFailure("FreeType could not start");
    // The bytes are copied, so the caller's spans need not outlive the call. Every face's source
    // shares this one copy.
    auto file = std::make_shared<FontFileBytes>();
    file->font.assign(bytes.begin(), bytes.end());
    file->metrics.assign(metrics.begin(), metrics.end());

    PrivateFile added{std::string(source), {}};
    // Opening face 0 tells how many faces the file holds, and the loop bound is then raised to
    // that count.
    long faceCount = 1;
    for (long index = 0; index < faceCount; ++index)
    {
        std::string error;
        auto face = OpenFace::Open(library_, FaceSource{file, {}, index}, error);
        // A face that fails to open rejects the whole file.
        if (!face) return FontFailure(added.source + " is " + error);
        if (index == 0) faceCount = face->Get()->num_faces;
        if (faceCount > kMaxFacesPerFile) return FontFailure(added.source + " claims too many faces");
        added.faces.push_back({face->Source(), face->FamilyNames(), face->Style()});
    }
    // The old registration of this source is dropped only after every face has opened, so a failed
    // add leaves it in place. Re-adding a source replaces it and moves it to the end.
    RemovePrivateFont(source);
    files_.push_back(std::move(added));
    return {};
}

bool FontLibrary::RemovePrivateFont(std::string_view source)
{
    const auto found = std::find_if(files_.begin(), files_.end(),
                                    [&](const PrivateFile& file) { return file.source == source; });
    // Add keeps at most one entry per source, so the first match is the only one.
    if (found == files_.end()) return false;
    files_.erase(found);
    return true;
}

size_t FontLibrary::GetPrivateFaceCount() const
{
    size_t count = 0;
    for (const PrivateFile& file : files_)
        count += file.faces.size();
    return count;
}

std::vector<std::string> FontLibrary::GetPrivateFamilies() const
{
    std::vector<std::string> families;
    for (const PrivateFile& file : files_)
        for (const PrivateFace& face : file.faces)
            for (const std::string& family : face.families)
                if (std::none_of(families.begin(), families.end(),
                                 [&](const std::string& known) { return SameFamily(known, family); }))
                    families.push_back(family);
    return families;
}

const FontLibrary::PrivateFace* FontLibrary::FindPrivateFace(const FontRequest& request) const
{
    const PrivateFace* best = nullptr;
    int32_t bestDistance = 0;
    for (const PrivateFile& file : files_)
        for (const PrivateFace& face : file.faces)
        {
            const bool named =
                std::any_of(face.families.begin(), face.families.end(),
                            [&](const std::string& family) { return SameFamily(family, request.family); });
            if (!named) continue;
            const int32_t distance = StyleDistance(face.style, request);
            // Strict less-than keeps the earliest face on a tie, with files searched in the order
            // they were added.
            if (!best || distance < bestDistance)
            {
                best = &face;
                bestDistance = distance;
            }
        }
    return best;
}

FontOpening FontLibrary::CreateFont(const FontRequest& request)
{
    // The size is checked first, so an out-of-range size fails even when FreeType did not start.
    if (request.pixelSize < kMinPixelSize || request.pixelSize > kMaxPixelSize)
        return {nullptr, "font size " + std::to_string(request.pixelSize) + " is outside " +
                             std::to_string(kMinPixelSize) + " to " + std::to_string(kMaxPixelSize)};
    if (!library_) return {nullptr, "FreeType could not start"};
    // A private face of the family wins over any installed one, whatever its style distance.
    if (const PrivateFace* face = FindPrivateFace(request)) return OpenSized(face->source, request);
    std::optional<FaceSource> installed = installed_.Find(request);
    if (!installed) return {nullptr, "no installed font matches \"" + request.family + "\""};
    return OpenSized(std::move(*installed), request);
}

FontOpening FontLibrary::OpenSized(FaceSource source, const FontRequest& request)
{
    std::string error;
    auto face = OpenFace::Open(library_, std::move(source), error);
    if (!face) return {nullptr, "the font for \"" + request.family + "\" is " + error};
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face->Get(), 0, FT_UInt(request.pixelSize)) != 0)
        return {nullptr, "the font for \"" + request.family + "\" cannot be drawn at size " +
                             std::to_string(request.pixelSize)};
    // Synthesis compares the face actually opened with the request, so a match lacking bold or
    // italic has it drawn in.
    const Synthesis synthesis = SynthesisFor(face->Style(), request);
    return {std::make_unique<Font>(std::move(face), request.pixelSize, synthesis), {}};
}

} // namespace font
