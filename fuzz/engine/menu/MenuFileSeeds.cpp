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
    seeds.Add(
        "Lists.krMenu",
        "<krDialog><krMultiList><Ref IntName=\"Choice\"/><Size x=\"100\" y=\"40\"/>"
        "<Items Func=\"krLuaFunc\" Command=\"return {'A', 'B', 'C'}\" OffsetY=\"30\"/>"
        "<Update Func=\"krListUpdater\" Wrap=\"0\" Interpolator=\"Lerp\" InterpolatorMult=\"4\" Min=\"nan\"/>"
        "<Next x=\"1\" y=\"2\"/></krMultiList>"
        "<krImageButton><Clicked Func=\"krListUpdater\" Name=\"Choice\" Action=\"Next\"/>"
        "<Enabled Func=\"krListUpdater\" Name=\"Choice\" Action=\"Next\"/></krImageButton>"
        "<krListBox><Ref IntName=\"Drop\"/><Size x=\"80\" y=\"16\"/><Items_Size x=\"80\" y=\"10\"/>"
        "<Items Func=\"krLuaFunc\" Command=\"return {'X', 'Y'}\"/><Font Name=\"NoSuchFont\"/>"
        "<TextOffset x=\"2\" y=\"1\"/><krTextButton><Ref IntName=\"Row\"/></krTextButton>"
        "<Items_krTextButton/></krListBox></krDialog>");
    std::string hostile = "<krDialog><krPanel><Ref IntName=\"&quot;]]&#10;os.exit()\"/>";
    for (const std::string& command :
         {"Note('" + std::string(1500, 'x') + "')", std::string("Note('\xC3\xA9\xE6\x97\xA5 %ls')"),
          std::string("%n"), std::string("%d%d"), std::string("%ls%ls"), std::string("%"),
          std::string("error('x')"), std::string("return {}")})
        hostile += "<Activate Command=\"" + command + "\" Func=\"krLuaFunc\"/>";
    seeds.Add("HostileCommands.krMenu", hostile + "</krPanel></krDialog>");
    return 0;
}
