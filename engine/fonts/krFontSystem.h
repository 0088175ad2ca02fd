#pragma once
// The fonts the program knows by name: the font files under "Fonts" made
// available to this process, the declarations of "Fonts\Fonts.krFont" and
// the default font ("DefaultFont"). Main thread only.
#include "engine/core/io/krFile.h"
#include "engine/fonts/krFontDefinition.h"
#include "engine/fonts/krGdiFont.h"
#include "platform/font/FontLibrary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

class krVideo;

class krFontSystem
{
public:
    static krFontSystem& Global();

    // Registers the font files, reads the declarations and picks the default
    // font; the language file decides the cache keys, and for
    // "Misc\Russian.KRL" the private font files are given back afterwards.
    void LoadFonts(krVideo* video, const krString& languageFile);
    // Reads declarations from memory; false on a parse error (what was
    // completed before it stays registered).
    bool ReadDeclarations(std::span<const char> text);

    // The registered font, else the default font (null when none was declared).
    krFont* FindFont(const krString& name) const;
    // A font made elsewhere (a tool's or a test's) registered under the name in
    // place of any declared one; null lets go of the name.
    void SetFont(const krString& name, std::shared_ptr<krFont> font);
    krFont* FindFontByText(const char16_t* name) const;
    const std::shared_ptr<krFont>& GetDefaultFont() const { return defaultFont_; }
    const krFontDefinition* FindDefinition(const krString& name) const;
    size_t GetRegisteredCount() const { return registry_.size(); }

    // A font file for this process only; a ".PFM" file brings its ".PFB".
    bool RegisterFontFile(const krString& path);
    bool UnregisterFontFile(const krString& path);

    font::FontLibrary& GetLibrary() { return library_; }
    krFontContext& GetContext() { return context_; }

    // Declaration reading, element by element (names compared in any case).
    void StartElement(const char* name, const char** attributes);
    void EndElement(const char* name);

private:
    void StartUserFont(const char** attributes);
    void StartSpecialCharacter(const char** attributes);
    void StartFont(const char** attributes);
    void StartImage(const char** attributes);
    void EndUserFont();
    void EndFont();
    void Register();
    std::shared_ptr<krTextureRef> LoadTexture(const char* name);

    std::map<uint32_t, krFontDefinition> registry_;
    krFontDefinition current_;
    std::shared_ptr<krFont> defaultFont_;
    font::FontLibrary library_;
    krFontContext context_;
};

// Font files under "Fonts" in the order they are registered: ".TTF", ".OTF",
// ".PFB", ".PFM" (names with their folder).
krStringArray ListFontFiles();
