/*
 * Opens FreeType faces and reads what the font library needs from them. FreeTypeLibrary::Create
 * starts one FreeType instance, and each OpenFace holds it through a shared pointer, so the
 * library outlives every face opened from it. OpenFace::Open loads a face from registered bytes or
 * from an installed path, attaches a Type 1 metrics file, refuses faces that are not scalable or
 * have no family name, and selects a character map. Style and FamilyNames then read weight, slant
 * and the names a face answers to, the latter through the ranked SFNT name lookup in the anonymous
 * namespace.
 */
#include "platform/font/FreeTypeFace.h"

#include "platform/os/TextCodec.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace font
{
namespace
{

constexpr FT_UShort kFamilyNameId = 1;
constexpr FT_UShort kFullNameId = 4;
constexpr FT_UShort kEnglishUs = 0x409;

// Microsoft names are decoded as big-endian 16-bit units; an odd trailing byte is dropped because
// the length is halved. Only Macintosh Roman names reach the other branch, since FindSfntName
// gives every other kind rank 0 and never decodes it.
std::string DecodeSfntName(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT)
    {
        std::u16string text(name.string_len / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(name.string[2 * i] << 8 | name.string[2 * i + 1]);
        return os::Utf16ToUtf8(text);
    }
    // Macintosh Roman: only its ASCII half is taken as it stands.
    std::string text;
    for (FT_UInt i = 0; i < name.string_len; ++i)
        text.push_back(name.string[i] < 0x80 ? char(name.string[i]) : '?');
    return text;
}

// The English name of that id, else any Microsoft one, else a Macintosh Roman one.
std::string FindSfntName(FT_Face face, FT_UShort nameId)
{
    std::string best;
    int bestRank = 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i)
    {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
        // Ranks are 3 for a Microsoft Unicode name in US English, 2 for one in any other language,
        // 1 for Macintosh Roman and 0 for anything else, which is never taken. Only a strictly
        // higher rank replaces the best, so the first name of the top rank wins; with no usable
        // name the result is empty.
        int rank = 0;
        if (name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4))
            rank = name.language_id == kEnglishUs ? 3 : 2;
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
            rank = 1;
        if (rank > bestRank)
        {
            best = DecodeSfntName(name);
            bestRank = rank;
        }
    }
    return best;
}

} // namespace

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Create()
{
    FT_Library library = nullptr;
    // A failed start gives null rather than a wrapper around an unusable handle; the private
    // constructor leaves Create as the only way to make one.
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return std::shared_ptr<FreeTypeLibrary>(new FreeTypeLibrary(library));
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    FT_Done_FreeType(library_);
}

std::unique_ptr<OpenFace> OpenFace::Open(std::shared_ptr<FreeTypeLibrary> library, FaceSource source,
                                         std::string& error)
{
    FT_Face face = nullptr;
    FT_Error code = 0;
    // FreeType reads a memory face in place, so the bytes must live as long as the face, which the
    // OpenFace's own copy of the shared source ensures.
    if (source.bytes)
        code = FT_New_Memory_Face(library->Get(), source.bytes->font.data(),
                                  FT_Long(source.bytes->font.size()), source.index, &face);
    else
        code = FT_New_Face(library->Get(), source.path.c_str(), source.index, &face);
    if (code != 0)
    {
        error = "not a font FreeType can read (error " + std::to_string(code) + ")";
        return nullptr;
    }
    // The face is wrapped before the checks below so that each failure after this point releases
    // it through the destructor.
    std::unique_ptr<OpenFace> open(new OpenFace(std::move(library), std::move(source), face));
    // Only faces from registered bytes can carry a metrics file; installed faces never attach one.
    if (open->source_.bytes && !open->source_.bytes->metrics.empty())
    {
        FT_Open_Args args{};
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = open->source_.bytes->metrics.data();
        args.memory_size = FT_Long(open->source_.bytes->metrics.size());
        if (FT_Attach_Stream(face, &args) != 0)
        {
            error = "its metrics file does not fit the font";
            return nullptr;
        }
    }
    if (!FT_IS_SCALABLE(face))
    {
        error = "not a scalable font";
        return nullptr;
    }
    if (!face->family_name || !*face->family_name)
    {
        error = "a font without a family name";
        return nullptr;
    }
    // Every face is read by Unicode but symbol fonts, which keep their own
    // character map; FreeType picks no map at all for them by itself.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    return open;
}

OpenFace::~OpenFace()
{
    // FT_Done_Face runs in the destructor body, before the members let go of the library and the
    // bytes.
    FT_Done_Face(face_);
}

FaceStyle OpenFace::Style() const
{
    FaceStyle style;
    style.italic = (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    // A missing OS/2 table, a version of 0xFFFF or a weight class outside 1..1000 falls back to
    // the bold flag: 700 when set, 400 otherwise.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
        style.weight = os2->usWeightClass;
    else
        style.weight = (face_->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    return style;
}

std::vector<std::string> OpenFace::FamilyNames() const
{
    // FreeType's family "Foo" with name 1 "Foo" and name 4 "Foo Bold" gives {"Foo", "Foo Bold"};
    // empty and repeated names are skipped, and non-SFNT faces keep only FreeType's family.
    std::vector<std::string> names{face_->family_name};
    if (FT_IS_SFNT(face_))
        for (FT_UShort id : {kFamilyNameId, kFullNameId})
        {
            std::string name = FindSfntName(face_, id);
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    return names;
}

} // namespace font
