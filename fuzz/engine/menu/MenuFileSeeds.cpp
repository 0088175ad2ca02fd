// Seeds of the menu reader: the hand-written fixtures, the demo's kind of
// dialog and script lines that ask too much of the menu functions.
#include "fuzz/support/SeedFolder.h"
#include "tools/menu/MenuFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Each fixture file becomes one seed under the fixture's own name.
    for (const menufix::MenuFile& file : menufix::kFiles)
    {
        std::string name;
        // The fixture names are UTF-16. Casting each unit to char keeps an ASCII name unchanged
        // but keeps only the low byte of any unit above 0xFF.
        for (const char16_t* c = file.name; *c; ++c)
            name += char(*c);
        seeds.Add(name, file.text);
    }
    seeds.Add("Nested.krMenu", menufix::NestedPanels(200));
    // Amount="nan" and the attribute-less Shortcut give the reader a value that is not a number
    // and an element with nothing set.
    seeds.Add(
        "Bordered.krMenu",
        "<krDialog><krPanel><Pos x=\"100\" y=\"50\"/><Size x=\"200\" y=\"100\"/><Offset x=\"8\" y=\"8\"/>"
        "<Element CoordPercX1=\"1\" CoordPercY1=\"1\" ImagePosX=\"0\" ImageSizeX=\"16\" Clipping=\"1\" "
        "MaskImage=\"Mask.tga\" Color=\"1,0.5\"/><ElementSelection/><ColorChildren/><AutoSize x=\"1\"/>"
        "<ScrollBar_Element Name=\"Up\" CoordX1=\"16\" CoordY1=\"16\"/><ScrollBar_Scroll Amount=\"nan\"/>"
        "<ScrollBar_Scroll_Element CoordY1=\"40\"/><Shortcut Key=\"KRK_RETURN\" Item=\"0\"/><Shortcut/>"
        "<krTextButton><Text Key=\"Start\"/></krTextButton></krPanel><krScrollBar><Element CoordX1=\"8\"/>"
        "<Scroll_Element/></krScrollBar></krDialog>");
    // Every interpolator of the sliding and fade functions, and both scaling runs.
    std::string animated = "<krDialog>";
    // Each pass adds one button. Its sliding function is named S plus the interpolator and its
    // fade function F plus it, for example SLinear and FLinear, so the three passes never share a
    // name. Times of 0.05 and 0.1 s are shorter than the ten frames of 1/60 s (about 0.167 s) that
    // MenuFileFuzz runs, so each animation can reach its end.
    for (const char* interpolator : {"Linear", "Lerp", "Smooth"})
        animated += std::string("<krTextButton><Pos x=\"10\" y=\"20\" Name=\"S") + interpolator +
                    "\" Func=\"krSlidingFunc\"/><Update Name=\"S" + interpolator + "\" Interpolator=\"" +
                    interpolator +
                    "\" x0=\"-100\" wx0=\"-200\" x1=\"50\" y1=\"30\" Time=\"0.05\" Mult=\"2\" "
                    "AutoSizeY=\"1\" XPPFrame=\"3\" Index=\"-1\" Func=\"krSlidingFunc\"/><Color Name=\"F" +
                    interpolator + "\" Func=\"krFadeFunc\"/><Update Name=\"F" + interpolator +
                    "\" Interpolator=\"" + interpolator +
                    "\" Color0=\"1,1,1,0\" Color1=\"0.5,1\" Time=\"0.1\" Mult=\"4\" APPFrame=\"0.2\" "
                    "Func=\"krFadeFunc\"/><Activate Name=\"S" +
                    interpolator + "\" IncIndex=\"1\" Wrap=\"2\" Func=\"krSlidingFunc\"/></krTextButton>";
    // Every run names its scaling function Z, so the three panels share one name. The first run
    // also sets the image size, and the last sets only the type.
    for (const char* run : {"Type=\"Grow\" Offset=\"true\" ImageSizeX=\"64\" ImageSizeY=\"32\"",
                            "Type=\"Shrink\" Offset=\"false\"", "Type=\"Grow\""})
        animated +=
            std::string("<krPanel><Size x=\"64\" y=\"32\"/><RenderSetup Name=\"Z\" "
                        "Func=\"krScalingFunc\"/><krTextButton><Pos Name=\"Z\" Func=\"krScalingFunc\"/>"
                        "<Update Name=\"Z\" Time=\"0.05\" ") +
            run + " Func=\"krScalingFunc\"/></krTextButton></krPanel>";
    // The closing tag is added once, after both loops have filled the dialog.
    seeds.Add("Animated.krMenu", animated + "</krDialog>");
    // The HUD's map item and its marker item with the marker template.
    seeds.Add("HudMap.krMenu",
              "<krDialog><krImageButton><Pos x=\"20\" y=\"20\"/><Size x=\"128\" y=\"128\"/>"
              "<RenderSetup Func=\"krHUDMap\" PosX=\"84\" PosY=\"84\" BoundingBox=\"0\" FixedPos=\"0\"/>"
              "</krImageButton><krPanel><Ref IntName=\"Markers\"/><RenderSetup Func=\"krHUDMap\" "
              "Template=\"HUD_MapMarker.krMenu\" RadarClamp=\"60\" PlayerIndex=\"0\"/></krPanel></krDialog>");
    // The Template attribute of the HudMap seed names this file, and this seed holds a small image
    // button under that name.
    seeds.Add("HUD_MapMarker.krMenu", "<krImageButton><Size x=\"8\" y=\"8\"/></krImageButton>");
    // Both lists take their items from script lines that return tables. The seed also gives an
    // interpolator with Min="nan", a font name that is not declared, and a Next with both axes
    // set.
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
    // Sliders of each style with hostile ranges and limits, an offset group
    // nesting another and naming files (itself, a missing one, one twice).
    seeds.Add("Sliders.krMenu",
              "<krDialog><krOffset><Ref IntName=\"Group\"/><Pos x=\"100\" y=\"nan\"/>"
              "<krSlider><Ref Func=\"krLuaFunc\" Command=\"return 0.5\" Callback=\"Note('%s %f')\"/>"
              "<Image Background=\"Track.KRT\" Slider=\"Bar.KRT\" Style=\"0\"/><Range Min=\"nan\" Max=\"5\"/>"
              "<Precision Value=\"-1\"/></krSlider>"
              "<krSlider><Image Style=\"1\"/><Range Min=\"3\" Max=\"3\"/><PercRange Min=\"0.8\" Max=\"0.2\"/>"
              "<Align x=\"Center\" y=\"Middle\"/><Shader Name=\"Missing.KRS\"/></krSlider>"
              "<krOffset><Pos x=\"-5\" y=\"20\"/><krSlider><Image Style=\"2\"/><Precision Value=\"0\"/>"
              "</krSlider><Enabled Func=\"krLuaFunc\"/></krOffset>"
              "<File Name=\"Sliders.krMenu\"/><File Name=\"Missing.krMenu\"/><File Name=\"Choice.krMenu\"/>"
              "<File Name=\"Choice.krMenu\"/></krOffset></krDialog>");
    // A line shown from the text field the harness types into; after the NUL
    // what is typed: quotes, a backslash, a character of two surrogate halves,
    // Escape, Enter and backspaces.
    static constexpr char kTypedLine[] =
        "<krDialog><krTextButton><Text Func=\"krFuzzTextField\"/></krTextButton><krOffset><krTextButton>"
        "<Text Func=\"krFuzzTextField\"/></krTextButton></krOffset></krDialog>\0ab'\\\"\xF0\x9F\x98\x80z\x1B"
        "cd\r\b\bend";
    // The explicit length keeps the embedded NUL that splits the menu from the typed text, where a
    // plain const char* would stop. Subtracting one drops only the literal's closing NUL.
    seeds.Add("TypedField.krMenu", std::string_view(kTypedLine, sizeof kTypedLine - 1));
    // The IntName holds an escaped quote, a closing long bracket and an escaped newline before a
    // call. Such text would end a quoted or bracketed string if a script line took the name
    // without escaping.
    std::string hostile = "<krDialog><krPanel><Ref IntName=\"&quot;]]&#10;os.exit()\"/>";
    // Each entry becomes one Activate line: a 1500-character argument, UTF-8 text with %ls,
    // conversions without matching arguments, a lone percent sign, a script error and a script
    // that returns an empty table.
    for (const std::string& command :
         {"Note('" + std::string(1500, 'x') + "')", std::string("Note('\xC3\xA9\xE6\x97\xA5 %ls')"),
          std::string("%n"), std::string("%d%d"), std::string("%ls%ls"), std::string("%"),
          std::string("error('x')"), std::string("return {}")})
        hostile += "<Activate Command=\"" + command + "\" Func=\"krLuaFunc\"/>";
    seeds.Add("HostileCommands.krMenu", hostile + "</krPanel></krDialog>");
    return 0;
}
