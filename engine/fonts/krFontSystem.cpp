/*
 * Keeps the fonts the program knows by name. LoadFonts registers the private font files found
 * under Fonts and parses the declaration file with expat, whose start and end callbacks forward to
 * StartElement and EndElement on this object. It then picks the default font. The registry is
 * keyed by a hash of the name, so FindFont, FindFontByText and SetFont all reach entries through
 * that hash, and a lookup that misses returns the default font.
 */
#include "engine/fonts/krFontSystem.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/fonts/krFontFileBytes.h"

#include <expat.h>

namespace
{

constexpr int32_t kLargestDeclarationFile = 16 << 20;
constexpr int32_t kLargestFontFile = 64 << 20;

struct ParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

struct ParseState
{
    // Holds the parser as well as the target so that OnEntity can stop the parse it is called
    // from.
    krFontSystem* system;
    XML_Parser parser;
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<ParseState*>(data)->system->StartElement(name, attributes);
}

void XMLCALL OnEnd(void* data, const XML_Char* name)
{
    static_cast<ParseState*>(data)->system->EndElement(name);
}

// Declared entities could make a small file expand without end.
void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*)
{
    // A stop that cannot be resumed makes XML_Parse return an error, so a file that declares any
    // entity fails as a whole.
    XML_StopParser(static_cast<ParseState*>(data)->parser, XML_FALSE);
}

bool EndsWith(const krString& name, const char16_t* suffix)
{
    return name.EndsWithW(suffix);
}

krString FileNameOf(const krString& path)
{
    return path.SubstringFrom(path.ReverseFindChar(u'\\', 1, path.Length() - 1) + 1);
}

std::vector<uint8_t> BytesOf(const krString& path)
{
    // A file over 64 MiB, or one that ReadFileBytes returns nothing for, is passed to the library
    // as an empty buffer.
    return ReadFileBytes(path, kLargestFontFile).value_or(std::vector<uint8_t>{});
}

} // namespace

krFontSystem& krFontSystem::Global()
{
    static krFontSystem system;
    return system;
}

krStringArray ListFontFiles()
{
    krStringArray files;
    for (const char16_t* pattern : {u"Fonts\\*.TTF", u"Fonts\\*.OTF", u"Fonts\\*.PFB", u"Fonts\\*.PFM"})
        ListFiles(files, krString(pattern), true, false);
    return files;
}

bool krFontSystem::RegisterFontFile(const krString& path)
{
    font::FontStatus status;
    if (EndsWith(path, u"PFM"))
    {
        // Registered by its file name; the outlines are in the ".PFB" beside it.
        const krString name = FileNameOf(path);
        // For ARIAL.PFM the name without its last three characters is "ARIAL.", which gives
        // Fonts\ARIAL.PFB.
        const krString outlines = krString::Format(u"Fonts\\%lsPFB", name.Substring({0, name.Length() - 3}));
        status = library_.AddPrivateFont(name.ToUtf8(), BytesOf(outlines), BytesOf(path));
    }
    else
        status = library_.AddPrivateFont(path.ToUtf8(), BytesOf(path));
    if (!status) krConsoleHub::Printf("Font file %ls: %s", path, status.message.c_str());
    return bool(status);
}

bool krFontSystem::UnregisterFontFile(const krString& path)
{
    // A .PFM file is removed under its bare file name, the same key it was added with.
    return library_.RemovePrivateFont((EndsWith(path, u"PFM") ? FileNameOf(path) : path).ToUtf8());
}

bool krFontSystem::ReadDeclarations(std::span<const char> text)
{
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) return false;
    ParseState state{this, parser.get()};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetEntityDeclHandler(parser.get(), OnEntity);
    // The whole text goes in as one final chunk. Anything the element handlers registered before
    // an error stays registered.
    return XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
}

void krFontSystem::LoadFonts(krVideo* video, const krString& languageFile)
{
    // These are set before the declarations are read, so the context handed out by GetContext
    // during parsing already holds them.
    context_.video = video;
    context_.library = &library_;
    context_.languageFile = languageFile;

    const krStringArray files = ListFontFiles();
    // .PFB files are skipped here; they are loaded only through the .PFM beside them.
    for (const krString& file : files)
        if (!EndsWith(file, u"PFB")) RegisterFontFile(file);

    const std::optional<std::vector<uint8_t>> bytes =
        ReadFileBytes(u"Fonts\\Fonts.krFont", kLargestDeclarationFile);
    const bool read =
        bytes && ReadDeclarations({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (!read) krConsoleHub::PrintfLevel1("Font reading error");

    // Without a DefaultFont entry, the previous default stays.
    if (const auto found = registry_.find(HashStringW(u"DefaultFont")); found != registry_.end())
        defaultFont_ = found->second.font;

    // For this language file only, the private files are given back, after the declarations have
    // been read.
    if (languageFile.EqualsW(u"Misc\\Russian.KRL"))
        for (const krString& file : files)
            UnregisterFontFile(file);
}

const krFontDefinition* krFontSystem::FindDefinition(const krString& name) const
{
    const auto found = registry_.find(name.Hash());
    return found == registry_.end() ? nullptr : &found->second;
}

krFont* krFontSystem::FindFont(const krString& name) const
{
    const krFontDefinition* definition = FindDefinition(name);
    return definition ? definition->font.get() : defaultFont_.get();
}

void krFontSystem::SetFont(const krString& name, std::shared_ptr<krFont> font)
{
    if (font == nullptr)
    {
        registry_.erase(name.Hash());
        return;
    }
    // operator[] creates a default definition for a new hash. An existing definition keeps its
    // other params and only takes the new name and font.
    krFontDefinition& definition = registry_[name.Hash()];
    definition.params.name = name;
    definition.font = std::move(font);
}

krFont* krFontSystem::FindFontByText(const char16_t* name) const
{
    const auto found = registry_.find(HashStringW(name));
    return found == registry_.end() ? defaultFont_.get() : found->second.font.get();
}
