#pragma once
// Hand-written menu files for the tests and the menu fuzz seeds: each one a
// rule of the menu-file format or a file that once broke a reader.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace menufix
{

struct MenuFile
{
    const char16_t* name; // below "Menu\"
    std::string_view text;
};

// A wrapper element, one modal dialog and one text button with an internal
// name, a translated key, alignment and a click function ("Command" before
// "Func", so the function gets it).
inline constexpr std::string_view kTest =
    "<?xml version=\"1.0\"?>\n"
    "<Menu><krDialog><Modal/><Size x=\"800\" y=\"600\"/>"
    "<krTextButton><Ref IntName=\"Title\"/><Pos x=\"400\" y=\"20\"/>"
    "<Align x=\"Center\" y=\"Min\"/><Font Name=\"DefaultMenu\"/><Text Key=\"Start\" Align=\"Center\"/>"
    "<Clicked Command=\"print('clicked %ls')\" Func=\"krLuaFunc\" Sound=\"click.wav\"/>"
    "</krTextButton></krDialog></Menu>\n";

// Buttons with a link of every kind (position, colour, enabled, activate,
// deactivate, update, render set-up, the three click lists) to the engine's
// script functions, some of them with lines that ask too much.
inline constexpr std::string_view kButtons =
    "<krDialog><krPanel><Ref IntName=\"Play\" Command=\"return 1\" Func=\"krLuaFunc\"/>"
    "<Pos x=\"0\" y=\"0\" wx=\"5\" PercX=\"1\" Command=\"return {x = 1, y = 2}\" Func=\"krLuaFunc\"/>"
    "<Size x=\"200\" y=\"100\"/><Align x=\"Center\" y=\"Max\"/><PanelAlign x=\"Max\"/>"
    "<Color r=\"1\" a=\"0.5\" FadeInterpolator=\"Lerp\" FadeMult=\"4\" DisabledColor=\"0.5,0.5\" "
    "Command=\"return color(1, 0, 0, 1)\" Func=\"krLuaFunc\"/>"
    "<SelectedColor g=\"0.5\" FadeInterpolator=\"Lerp\" FadeMult=\"-5\"/>"
    "<Enabled Command=\"return '%ls' ~= ''\" Func=\"krLuaFunc\" Not=\"1\" Total=\"0\"/>"
    "<Activate Sound=\"On.wav\" Func=\"krDialogFunc\"/><Deactivate Command=\"x = '%n %s %ls %d'\" "
    "Func=\"krLuaFunc\"/><Update Command=\"t = %f\" Func=\"krLuaFunc\"/><RenderSetup Func=\"krScalingFunc\"/>"
    "<Clicked Command=\"y = 1\" Func=\"krRunCommandFunc\" Sound=\"Click.wav\"/>"
    "<Clicked Func=\"krActivateFunc\"/><Clicked Func=\"krDeactivateFunc\"/><Clicked Func=\"krNothingAtAll\"/>"
    "<AltClicked Command=\"return 1, 2\" Func=\"krLuaFunc\"/><DoubleClicked Func=\"krLoadScriptFunc\"/>"
    "</krPanel>"
    "<krTextButton><Ref IntName=\"it's &quot;]]&#10;\"/><Pos x=\"nan\" y=\"-inf\"/>"
    "<Text Command=\"return '%ls'\" Func=\"krLuaFunc\"/><Clicked Command=\"error('%ls')\" "
    "Func=\"krLuaFunc\"/>"
    "</krTextButton></krDialog>";

// One link naming each class of the engine's menu functions, with the
// attributes that class reads.
inline constexpr std::string_view kFunctions =
    "<krDialog><krPanel><Size x=\"800\" y=\"600\"/>"
    "<Activate Link=\"Two.krMenu\" FadeStart=\"0\" NoCache=\"1\" Func=\"krPushLinkFunc\"/>"
    "<Activate ForceMenu=\"1\" Func=\"krPopLinkFunc\"/><Activate Name=\"Two\" Func=\"krSelectPopLinkFunc\"/>"
    "<Activate Func=\"krClearStackFunc\"/><Activate CurIndex=\"-1\" ToIndex=\"9\" Func=\"krStackSwapFunc\"/>"
    "<Activate Func=\"krDialogFunc\"/><Activate URL=\"https://example.org/\" Cache=\"1\" Func=\"krWebLink\"/>"
    "<Activate Func=\"krActivateFunc\"/><Activate Func=\"krDeactivateFunc\"/>"
    "<Activate Name=\"L\" Action=\"Next\" Func=\"krListUpdater\"/>"
    "<Activate Name=\"S\" SetIndex=\"1\" Index=\"2\" Wrap=\"3\" Func=\"krSlidingFunc\"/>"
    "<Activate Name=\"F\" IncIndex=\"1\" Func=\"krFadeFunc\"/><Activate Name=\"R\" ClearReference=\"1\" "
    "Func=\"krRandomText\"/><Activate Command=\"z = 1\" Func=\"krRunCommandFunc\"/>"
    "<Activate Command=\"Note('%ls')\" Func=\"krLuaFunc\"/><Activate Func=\"krPanelClick\"/>"
    "<Pos Name=\"S\" Func=\"krSlidingFunc\"/><Pos MouseIndex=\"3\" Func=\"krCursorPos\"/>"
    "<Color Name=\"F\" Func=\"krFadeFunc\"/>"
    "<Update Name=\"S\" Interpolator=\"Lerp\" x0=\"0\" x1=\"100\" Mult=\"2\" Func=\"krSlidingFunc\"/>"
    "<Update Name=\"F\" Interpolator=\"Smooth\" Color0=\"1,1,1,0\" Time=\"0\" Func=\"krFadeFunc\"/>"
    "<Update Name=\"Z\" Type=\"Grow\" Offset=\"false\" Time=\"1\" Func=\"krScalingFunc\"/>"
    "<Update Name=\"L\" OffsetY=\"-30\" Func=\"krListUpdater\"/><Update Enabled=\"krLuaFunc\" "
    "Clicked=\"krRunCommandFunc\" Func=\"krAutoClick\"/>"
    "<Update Func=\"krVarListUpdater\"/><Update Func=\"krRotatingFunc\"/><Update Func=\"krTextHelper\"/>"
    "<Update Func=\"krTextField\"/><Update Func=\"krTextChanged\"/>"
    "</krPanel><krTextButton><Text TextKey=\"Flag\" Key=\"1\" Func=\"krTextKey\"/>"
    "<Font Start=\"10\" End=\"15\" Name=\"R\" Func=\"krRandomText\"/></krTextButton>"
    "<krTextButton><Text Value=\"x\" Func=\"krCursorPos\"/></krTextButton></krDialog>";

// An image button with every element it reads, and links a menu's dialogs follow.
inline constexpr std::string_view kImageButton =
    "<krDialog><krImageButton><Ref IntName=\"Icon\"/><Pos x=\"10.7\" y=\"20.2\"/><Align x=\"Center\"/>"
    "<Image Name0=\"Btn.KRT\" Name1=\"BtnOn.KRT\" Name-1=\"BtnOff.KRT\" Name2=\"Extra.KRT\"/>"
    "<Shader Name=\"krSprite_Alpha.KRS\" Name-11=\"Grey.KRS\"/><Shortcut Key=\"KRK_RETURN\"/>"
    "<Shortcut Func=\"krKeyControl\"/><Shortcut/><Offset FuncX=\"krLuaFunc\"/>"
    "<Size x=\"-1\" y=\"48\" Func=\"krLuaFunc\"/><Mask Image=\"m.tga\"/><Circle Enabled=\"1\"/>"
    "<Clicked Link=\"Two.krMenu\" FadeStart=\"0.5\" Func=\"krPushLinkFunc\"/>"
    "<Clicked ForceMenu=\"1\" Func=\"krPopLinkFunc\"/></krImageButton>"
    "<krImageButton><Image Name=\"Btn.KRT\" Command=\"return nil\" Func=\"krLuaFunc\"/></krImageButton>"
    "</krDialog>";

inline constexpr MenuFile kFiles[] = {
    {u"ImageButton.krMenu", kImageButton},
    {u"Buttons.krMenu", kButtons},
    {u"Functions.krMenu", kFunctions},
    {u"Test.krMenu", kTest},
    {u"Two.krMenu", "<Menu><krDialog><Ref IntName=\"First\"/></krDialog>"
                    "<krDialog><Ref IntName=\"Second\"/></krDialog></Menu>"},
    {u"Outer.krMenu", "<krDialog><krPanel><Ref IntName=\"Holder\"/><File Name=\"Inner.krMenu\"/>"
                      "<krTextButton><Ref IntName=\"After\"/></krTextButton></krPanel></krDialog>"},
    {u"Inner.krMenu", "<Inner><krTextButton><Ref IntName=\"Included\"/></krTextButton></Inner>"},
    {u"OffsetOuter.krMenu", "<krDialog><krOffset><Ref IntName=\"Shelf\"/>"
                            "<File Name=\"Inner.krMenu\"/></krOffset></krDialog>"},
    {u"SelfPanel.krMenu", "<krDialog><krPanel><File Name=\"SelfPanel.krMenu\"/></krPanel></krDialog>"},
    {u"SelfOffset.krMenu", "<krDialog><krOffset><File Name=\"SelfOffset.krMenu\"/></krOffset></krDialog>"},
    {u"Truncated.krMenu", "<krDialog><krTextButton><Ref IntName=\"Cut\"/><Text Key=\"Start\"/><Si"},
    {u"Unknown.krMenu", "<Wrapper><Nothing/><krDialog><Gadget><Pos x=\"3\"/></Gadget>"
                        "<krWidget><krTextButton/></krWidget></krDialog></Wrapper>"},
    {u"TopButton.krMenu", "<krTextButton><Ref IntName=\"Lonely\"/></krTextButton>"},
    {u"OddCase.krMenu", "<krDialog><mOdAl value=\"0\"/><FULLSCREEN/><overlapping/></krDialog>"},
    {u"Activate.krMenu", "<krDialog><krTextButton><Activate Command=\"a\" Func=\"Spy\" Sound=\"s.wav\" "
                         "Extra=\"e\"/></krTextButton></krDialog>"},
    {u"Latin1.krMenu", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                       "<krDialog><krTextButton><Ref IntName=\"Caf\xe9\"/></krTextButton></krDialog>"},
};

// n elements inside each other.
inline std::string NestedPanels(int n)
{
    std::string text = "<krDialog>";
    for (int i = 0; i < n; ++i)
        text += "<krPanel>";
    for (int i = 0; i < n; ++i)
        text += "</krPanel>";
    return text + "</krDialog>";
}

// A dialog of about the given size, most of it text between its elements.
inline std::string LargeMenu(size_t bytes)
{
    std::string text = "<krDialog><krTextButton><Text Key=\"Start\"/></krTextButton><!-- ";
    text.append(bytes > text.size() + 20 ? bytes - text.size() - 20 : 0, 'x');
    return text + " --></krDialog>";
}

// A mask image as border elements name them: an uncompressed TGA (type 3 for
// 8 bits, 2 else unless kind says) stored bottom row first unless topFirst,
// with an image ID of idLength bytes. Sides go in as signed 16-bit fields so
// that tests can write negative ones; the other bytes of a pixel are 0x7F.
inline std::string MaskTga(int32_t width, int32_t height, int32_t bits,
                           const std::function<uint8_t(int32_t column, int32_t row)>& value,
                           bool topFirst = false, uint8_t idLength = 0, uint8_t kind = 0)
{
    std::string file(18, '\0');
    file[0] = char(idLength);
    file[2] = char(kind != 0 ? kind : (bits == 8 ? 3 : 2));
    file[12] = char(width & 0xFF);
    file[13] = char((width >> 8) & 0xFF);
    file[14] = char(height & 0xFF);
    file[15] = char((height >> 8) & 0xFF);
    file[16] = char(bits);
    file[17] = char(topFirst ? 0x20 : 0);
    file.append(idLength, 'I');
    const size_t others = bits >= 8 ? size_t(bits / 8 - 1) : 0;
    for (int32_t stored = 0; stored < height; ++stored)
        for (int32_t column = 0; column < width; ++column)
        {
            file += char(value(column, topFirst ? stored : height - 1 - stored));
            file.append(others, '\x7F');
        }
    return file;
}

} // namespace menufix
