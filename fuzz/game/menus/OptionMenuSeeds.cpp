// Seeds of the option-menu harness: option lists with their entries, sliders,
// the change tracker's buttons, the multi-list and the game-flow buttons, and
// names and attributes that ask too much of them.
#include "fuzz/support/SeedFolder.h"

#include <string>

namespace
{

// Builds a 100 by 20 text button whose Ref IntName is name. functions is pasted unescaped after
// Size, so callers pass whole function elements, and any quote or line break in name must already
// be written as an XML character reference.
std::string Button(const std::string& name, const std::string& functions)
{
    return "<krTextButton><Ref IntName=\"" + name + "\"/><Size x=\"100\" y=\"20\"/>" + functions +
           "</krTextButton>";
}

// Puts the concatenated button strings into one 640 by 480 panel inside a dialog.
std::string Dialog(const std::string& items)
{
    return "<krDialog><krPanel><Size x=\"640\" y=\"480\"/>" + items + "</krPanel></krDialog>";
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    // Three menus follow: option and change-tracking buttons, game-flow buttons, and hostile names
    // and values. The hostile names use XML character references such as &quot; so the document
    // still parses while the name that is read holds a quote or a line break.
    const fuzz::SeedFolder seeds(argc, argv);
    // Options menu. Open turns change tracking on with a background menu, and Save, Back and the
    // colour test all call krConfigChanged. The buttons named 0, 2, High, 1024x768 and Brightness
    // each click one option function. Button 2 clicks the local shadow function but takes its
    // colour from krShadowQuality.
    seeds.Add(
        "Options.krMenu",
        Dialog(Button("Open", "<Activate TRACKCHANGES=\"1\" Background=\"Unsaved.krMenu\" "
                              "Func=\"krConfigChanged\"/>") +
               Button("Save", "<Clicked SAVE=\"1\" Func=\"krConfigChanged\"/><Enabled "
                              "Func=\"krConfigChanged\"/><Color Not=\"1\" Func=\"krConfigChanged\"/>") +
               Button("Back", "<Clicked Link=\"Unsaved.krMenu\" Func=\"krConfigChanged\"/>") +
               Button("0", "<Clicked Func=\"krShadowQuality\" AffectPreset=\"1\"/>") +
               Button("2", "<Clicked Func=\"krLocalShadowQuality\"/><Color Func=\"krShadowQuality\"/>") +
               Button("High", "<Clicked Func=\"krVideoPreset\"/>") +
               Button("1024x768", "<Clicked Func=\"krVideoMode\"/>") +
               Button("Brightness", "<Clicked Func=\"krBrightness\"/>")));
    // Flow menu. krContinueFunc serves Continue's click, enable and colour tests and also Lock's
    // EnableMenu click. Pulse gives FadeSpeed as nan and a function name as Enabled, and Signal
    // links to a menu that no seed here defines.
    seeds.Add("Flow.krMenu",
              Dialog(Button("Continue", "<Clicked Func=\"krContinueFunc\"/><Enabled Func=\"krContinueFunc\"/>"
                                        "<Color Func=\"krContinueFunc\"/>") +
                     Button("Lock", "<Clicked EnableMenu=\"1\" Func=\"krContinueFunc\"/>") +
                     Button("Show", "<Clicked Enabled=\"0\" Func=\"krShowMenu\"/>") +
                     Button("Replay", "<Clicked Func=\"krStartReplay\"/>") +
                     Button("Movie", "<Clicked Func=\"krMovieFunc\"/>") +
                     Button("Signal", "<Activate Link=\"Other.krMenu\" Func=\"krSignalFunc\"/>") +
                     Button("Pulse", "<Color PulseR=\"2\" FadeSpeed=\"nan\" Enabled=\"krContinueFunc\" "
                                     "Func=\"krPulseEffect\"/>") +
                     Button("Cursor", "<Color ActiveColor=\"1,0,0\" Func=\"krWiiRemoteCursor\"/>")));
    // A multi-list whose entries pass clicks back to it, and values that would
    // break Config.cfg when saved.
    seeds.Add("Hostile.krMenu",
              Dialog(Button("Fast", "<Activate Func=\"krMultiListSelectFunc\"/><Clicked Flush=\"2\" "
                                    "Func=\"krMultiListSelectFunc\"/>") +
                     Button("fast", "<Clicked Func=\"krMultiListSelectFunc\"/><Enabled Index=\"FAST\" "
                                    "Func=\"krMultiListSelectFunc\"/>") +
                     Button("&quot;)os.exit()--", "<Clicked Func=\"krAspectRatio\"/>") +
                     Button("]]&#13;&#10;x", "<Clicked SAVE=\"1\" Func=\"krConfigChanged\"/>") +
                     Button("..\\..\\x", "<Clicked Func=\"krVideoPreset\"/>") +
                     Button("1e40", "<Clicked Flush=\"1e40\" Func=\"krMultiListSelectFunc\"/>") +
                     Button("nan", "<Clicked Func=\"krVideoMode\"/>")));
    return 0;
}
