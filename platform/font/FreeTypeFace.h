#pragma once
// FreeType handles shared by the glyph layer: the library every face of a
// FontLibrary comes from, and faces opened from bytes in memory or from files.
// Faces keep the library and their bytes alive, so fonts may outlive the
// registration that made them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace font
{

class FreeTypeLibrary
{
public:
    // Null when FreeType cannot start.
    static std::shared_ptr<FreeTypeLibrary> Create();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library Get() const { return library_; }

private:
    explicit FreeTypeLibrary(FT_Library library) : library_(library) {}

    FT_Library library_;
};

// A font file's bytes, and for Type 1 fonts the metrics file attached to it.
struct FontFileBytes
{
    std::vector<uint8_t> font;
    std::vector<uint8_t> metrics;
};

// Where a face comes from: the bytes of a privately registered file, or an
// installed file by path.
struct FaceSource
{
    std::shared_ptr<const FontFileBytes> bytes; // private faces
    std::string path;                           // installed faces
    long index = 0;
};

struct FaceStyle
{
    int32_t weight = 400;
    bool italic = false;
};

class OpenFace
{
public:
    // Null with a message when the source holds no face FreeType can read at that index.
    static std::unique_ptr<OpenFace> Open(std::shared_ptr<FreeTypeLibrary> library, FaceSource source,
                                          std::string& error);
    ~OpenFace();
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    FT_Face Get() const { return face_; }
    const FaceSource& Source() const { return source_; }

    // The weight from the OS/2 table, else from the bold flag; italic from the style flags.
    FaceStyle Style() const;
    // The names the face answers to: FreeType's family, and for SFNT fonts the
    // legacy family and the full name when they differ.
    std::vector<std::string> FamilyNames() const;

private:
    OpenFace(std::shared_ptr<FreeTypeLibrary> library, FaceSource source, FT_Face face)
        : library_(std::move(library)), source_(std::move(source)), face_(face)
    {
    }

    std::shared_ptr<FreeTypeLibrary> library_;
    FaceSource source_;
    FT_Face face_;
};

} // namespace font
