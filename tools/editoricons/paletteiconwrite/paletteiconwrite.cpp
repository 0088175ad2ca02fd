// paletteiconwrite <folder>: writes the icon file of every tool of the mission
// editor's palette into the folder, named after the tool's text
// ("<folder>/Count Trigger.ICO"), as the palette looks them up in "Editor\".
#include "editor/shell/krEditorPalette.h"
#include "engine/core/base/krString.h"
#include "tools/common/WriteToolOutput.h"
#include "tools/editoricons/PaletteIcons.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: paletteiconwrite <folder>\n");
        return 2;
    }
    for (const krPaletteTool& tool : PaletteTools())
    {
        const std::vector<uint8_t> bytes = editoricons::PaletteIconFile(tool.text);
        const std::string path = std::string(argv[1]) + "/" + krString(tool.text).ToUtf8() + ".ICO";
        if (bytes.empty() || WriteToolOutput("paletteiconwrite", path.c_str(), bytes) != 0) return 1;
    }
    return 0;
}
