/*
 * Serves menu files from an in-memory table of builder functions keyed by file name, seeded with
 * the console's two menus. A definition replaces any entry of the same name, and clearing reseeds
 * the table from BuiltInFiles. Each read calls the builder, so every read gets new objects.
 */
#include "engine/menu/krMenuFileStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krConsoleMenuStandIn.h"

#include <map>

namespace
{

using FileMap = std::map<krString, krMenuFileBuilder, krStringLess>;

FileMap BuiltInFiles()
{
    return {{krString(u"Console.krMenu"), &BuildConsoleMenuStandIn},
            {krString(u"ConsoleLine.krMenu"), &BuildConsoleLineStandIn}};
}

FileMap& Files()
{
    static auto& files = *new FileMap(BuiltInFiles());
    return files;
}

} // namespace

void DefineMenuFileStandIn(const krString& fileName, krMenuFileBuilder build)
{
    // operator[] replaces an earlier builder of the same name, including a built-in one.
    Files()[fileName] = std::move(build);
}

void ClearMenuFilesStandIn()
{
    Files() = BuiltInFiles();
}

// Both int options are ignored. A name that is not in the table prints its line and leaves
// elements untouched.
void ReadMenuFile(krMenuItemList& elements, const krString& fileName, int32_t, int32_t)
{
    const auto found = Files().find(fileName);
    if (found == Files().end())
    {
        krConsoleHub::PrintfLevel1("%ls could not be found", fileName);
        return;
    }
    for (auto& element : found->second())
        elements.push_back(std::move(element));
}

std::unique_ptr<krGameMenuItem> PreloadMenuFile(const krString& fileName, int32_t option1, int32_t option2)
{
    krMenuItemList elements;
    ReadMenuFile(elements, fileName, option1, option2);
    if (elements.empty()) return nullptr;
    return std::move(elements.front());
}
