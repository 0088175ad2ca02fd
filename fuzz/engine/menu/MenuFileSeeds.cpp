// Seeds of the menu reader: the hand-written fixtures, the demo's kind of
// dialog and script lines that ask too much of the menu functions.
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/MenuFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    for (const menufix::MenuFile& file : menufix::kFiles)
    {
        std::string name;
        for (const char16_t* c = file.name; *c; ++c)
            name += char(*c);
        seeds.Add(name, file.text);
    }
    seeds.Add("Nested.krMenu", menufix::NestedPanels(200));
    seeds.Add(
        "Bordered.krMenu",
        "<krDialog><krPanel><Pos x=\"100\" y=\"50\"/><Size x=\"200\" y=\"100\"/><Offset x=\"8\" y=\"8\"/>"
        "<Element CoordPercX1=\"1\" CoordPercY1=\"1\" ImagePosX=\"0\" ImageSizeX=\"16\" Clipping=\"1\" "
        "MaskImage=\"Mask.tga\" Color=\"1,0.5\"/><ElementSelection/><ColorChildren/><AutoSize x=\"1\"/>"
        "<ScrollBar_Element Name=\"Up\" CoordX1=\"16\" CoordY1=\"16\"/><ScrollBar_Scroll Amount=\"nan\"/>"
        "<ScrollBar_Scroll_Element CoordY1=\"40\"/><Shortcut Key=\"KRK_RETURN\" Item=\"0\"/><Shortcut/>"
        "<krTextButton><Text Key=\"Start\"/></krTextButton></krPanel><krScrollBar><Element CoordX1=\"8\"/>"
        "<Scroll_Element/></krScrollBar></krDialog>");
    // The HUD's map item and its marker item with the marker template.
    seeds.Add("HudMap.krMenu",
              "<krDialog><krImageButton><Pos x=\"20\" y=\"20\"/><Size x=\"128\" y=\"128\"/>"
              "<RenderSetup Func=\"krHUDMap\" PosX=\"84\" PosY=\"84\" BoundingBox=\"0\" FixedPos=\"0\"/>"
              "</krImageButton><krPanel><Ref IntName=\"Markers\"/><RenderSetup Func=\"krHUDMap\" "
              "Template=\"HUD_MapMarker.krMenu\" RadarClamp=\"60\" PlayerIndex=\"0\"/></krPanel></krDialog>");
    seeds.Add("HUD_MapMarker.krMenu", "<krImageButton><Size x=\"8\" y=\"8\"/></krImageButton>");
    std::string hostile = "<krDialog><krPanel><Ref IntName=\"&quot;]]&#10;os.exit()\"/>";
    for (const std::string& command :
         {"Note('" + std::string(1500, 'x') + "')", std::string("Note('\xC3\xA9\xE6\x97\xA5 %ls')"),
          std::string("%n"), std::string("%d%d"), std::string("%ls%ls"), std::string("%"),
          std::string("error('x')"), std::string("return {}")})
        hostile += "<Activate Command=\"" + command + "\" Func=\"krLuaFunc\"/>";
    seeds.Add("HostileCommands.krMenu", hostile + "</krPanel></krDialog>");
    return 0;
}
