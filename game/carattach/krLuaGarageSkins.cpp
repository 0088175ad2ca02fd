/*
 * Reads a car's skin list for the garage. The whole file, up to kMaxGarageSkinListSize bytes, goes
 * to an element parser, and its callback adds one entry for each Skin element.
 */
#include "game/carattach/krLuaGarageSkins.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"

namespace
{
void ReadGarageSkinElement(std::vector<krString>& skins, const char* name, const char** attributes)
{
    if (!StrEqualNoCase(name, "Skin")) return;
    // The entry is added before the attributes are read, so a Skin without TextureAdd still gives
    // an empty entry; when a Skin has several TextureAdd attributes, the last one wins.
    krString& skin = skins.emplace_back();
    for (const char** attribute = attributes; attribute[0] && attribute[1]; attribute += 2)
        if (StrEqualNoCase(attribute[0], "TextureAdd")) skin = krString::FromUtf8(attribute[1]);
}
} // namespace

bool ReadGarageSkinList(const krString& path, std::vector<krString>& skins)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    if (stream->GetSize() < 0) return false;
    const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kMaxGarageSkinListSize);
    stream.reset();
    skins.clear();
    krXmlElementParser parser([&skins](const char* name, const char** attributes)
                              { ReadGarageSkinElement(skins, name, attributes); });
    if (!text || !parser.Parse(*text)) krConsoleHub::Printf("Reading error in %ls", path);
    return true;
}
