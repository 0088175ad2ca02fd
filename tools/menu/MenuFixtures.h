#pragma once
// Hand-written menu files for the tests and the menu fuzz seeds: each one a
// rule of the menu-file format or a file that once broke a reader.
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
    "<Menu><krDialog><Modal/><krTextButton><Ref IntName=\"Title\"/><Pos x=\"400\" y=\"20\"/>"
    "<Align x=\"Center\" y=\"Min\"/><Font Name=\"DefaultMenu\"/><Text Key=\"Start\" Align=\"Center\"/>"
    "<Clicked Command=\"print('clicked %ls')\" Func=\"krLuaFunc\" Sound=\"click.wav\"/>"
    "</krTextButton></krDialog></Menu>\n";

inline constexpr MenuFile kFiles[] = {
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

} // namespace menufix
