// Private font files on fuzz-made bytes: a refused file adds no face and says
// which file it was; an accepted one answers to its family names, and a font
// opened by the first of them is the private face, measures every character
// at its line height and draws only inside the page it is given, wherever the
// character is put.
#include "fuzz/support/FuzzCheck.h"
#include "platform/font/FontLibrary.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr std::string_view kSource = "Fonts/Fuzz.ttf";
constexpr int32_t kMaxFuzzPixelSize = 48;
constexpr int32_t kWeights[] = {0, 400, 700, 1000};

// Letters, a space, characters most faces lack, a symbol font's private-use
// character and values beyond Unicode.
constexpr char32_t kCharacters[] = {U'A', U'g', U' ', U'0', U'\u00E9', U'\u263A', 0xF041, 0x10FFFF, 0x110000};

// A page inside a larger zeroed buffer: whatever lands beside the page is a fault.
class GuardedPage
{
public:
    static constexpr int32_t kWidth = 40, kHeight = 36, kGuard = 64;

    GuardedPage() : bytes_(size_t(kPitch) * (kHeight + 2 * kGuard)) {}

    font::CoveragePage Page() { return {bytes_.data() + kGuard * kPitch + kGuard, kWidth, kHeight, kPitch}; }

    bool GuardsUntouched() const
    {
        for (int32_t row = 0; row < kHeight + 2 * kGuard; ++row)
            for (int32_t column = 0; column < kPitch; ++column)
            {
                const bool inside =
                    row >= kGuard && row < kGuard + kHeight && column >= kGuard && column < kGuard + kWidth;
                if (!inside && bytes_[size_t(row) * kPitch + column] != 0) return false;
            }
        return true;
    }

private:
    static constexpr int32_t kPitch = kWidth + 2 * kGuard;
    std::vector<uint8_t> bytes_;
};

void CheckFont(font::Font& font, const font::FontRequest& request)
{
    FUZZ_CHECK(font.IsPrivateFace());
    FUZZ_CHECK(font.GetPixelSize() == request.pixelSize);
    const font::FontMetrics& metrics = font.GetMetrics();
    FUZZ_CHECK(metrics.height == metrics.ascender - metrics.descender);

    GuardedPage page;
    const int32_t places[][2] = {{0, 0},   {-7, -9}, {GuardedPage::kWidth - 3, GuardedPage::kHeight - 2},
                                 {5, -30}, {-25, 4}, {GuardedPage::kWidth + 2, 0}};
    size_t place = 0;
    for (char32_t code : kCharacters)
    {
        const font::TextExtent extent = font.GetCharacterExtent(code);
        FUZZ_CHECK(extent.width >= 0 && extent.height == metrics.height);
        font.HasCharacter(code);
        const auto& [x, y] = places[place++ % std::size(places)];
        font.DrawCharacter(page.Page(), x, y, code);
    }
    FUZZ_CHECK(page.GuardsUntouched());
}

} // namespace

// The input: a byte for the pixel size, a byte for the request (bit 0 italic,
// bits 1-2 the weight, bit 7 a metrics file), then the font file; with a
// metrics file, the input's last two bytes give its length and it sits just
// before them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    font::FontRequest request;
    request.pixelSize = 1 + data[0] % kMaxFuzzPixelSize;
    request.italic = data[1] & 1;
    request.weight = kWeights[(data[1] >> 1) & 3];
    std::span<const uint8_t> file(data + 2, size - 2), metrics;
    if ((data[1] & 0x80) && file.size() >= 2)
    {
        const size_t length =
            std::min<size_t>(file[file.size() - 2] | file[file.size() - 1] << 8, file.size() - 2);
        metrics = file.subspan(file.size() - 2 - length, length);
        file = file.first(file.size() - 2 - length);
    }

    font::FontLibrary library;
    const font::FontStatus added = library.AddPrivateFont(kSource, file, metrics);
    if (!added)
    {
        FUZZ_CHECK(added.message.find(kSource) != std::string::npos);
        FUZZ_CHECK(library.GetPrivateFaceCount() == 0 && library.GetPrivateFamilies().empty());
        return 0;
    }
    FUZZ_CHECK(added.message.empty());
    const size_t faces = library.GetPrivateFaceCount();
    FUZZ_CHECK(faces >= 1 && faces <= 256);
    const std::vector<std::string> families = library.GetPrivateFamilies();
    FUZZ_CHECK(!families.empty());
    for (const std::string& family : families)
        FUZZ_CHECK(!family.empty());

    request.family = families.front();
    font::FontOpening opening = library.CreateFont(request);
    FUZZ_CHECK(opening.font || !opening.message.empty());
    if (opening.font) CheckFont(*opening.font, request);

    FUZZ_CHECK(library.RemovePrivateFont(kSource));
    FUZZ_CHECK(library.GetPrivateFaceCount() == 0);
    return 0;
}
