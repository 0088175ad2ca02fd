#pragma once
// The demo race's frame as the program shows it: drawn by the engine's own
// frame (its MLPs, the game layer with the HUD's pass and the menu over it),
// the back buffer compared with a reviewed golden image within the lit
// frame's tolerance. The race runs the demo's own HUD and race scripts with
// the HUD and its map on; the menus' registrations are the program's.
#include "benchmarks/support/DemoRaceScripts.h"
#include "engine/app/commands/krAppCommands.h"
#include "engine/app/commands/krEngineCommands.h"
#include "engine/runtime/krEngineFonts.h"
#include "game/menus/krMenuScriptFunctions.h"
#include "tests/game/root/frame/krLitFrameGolden.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drawndemo
{

inline std::vector<DemoRaceFrame::Setting> ProgramFrameSettings()
{
    std::vector<DemoRaceFrame::Setting> settings = kLitFrameSettings;
    // The window's mode is the frame's: an option that applies the video mode keeps it.
    settings.insert(settings.end(), {{u"HUDEnabled", u"1"},
                                     {u"HUDMapEnabled", u"1"},
                                     {u"VISUALDEBUG", u"0"},
                                     {u"VideoMode", u"window"},
                                     {u"ResX", u"320"},
                                     {u"ResY", u"180"}});
    return settings;
}

// The demo's scripts as the program runs them, but that screenshots write no
// files here.
inline std::string DemoFrameScripts()
{
    return bench::DemoRaceScripts("function gamescreenshot() end function screenshot() end", true);
}

// The race HUD's registrations, the language and the fonts; with menus also the program's commands, menu
// functions and options, loaded as the demo's start-up loads them (in debug
// mode, from its start values).
inline void PrepareDemoFrame(demorace::DemoRaceRig& demo, bool menus)
{
    RegisterRaceHud(demo.host);
    // The language and the fonts the HUD's and the menus' texts are drawn in,
    // as the demo's start-up loads them.
    krEngine::Global().LoadLanguage(krString(u"English"));
    InitFonts();
    if (!menus) return;
    RegisterAppCommands(demo.host);
    RegisterEngineCommands(demo.host);
    RegisterMenuScriptFunctions(demo.host);
    demo.host.RunUtf8(0, R"(
        function gamescreenshot() end
        function screenshot() end
        dofile("Scripts\\DemoOptions.lua")
        dofile("Scripts\\DemoOptionsScreen.lua")
        DemoOptionDefaults()
        var("VideoPreset", "2")
        var("ShadowQuality", "2")
        setdebug(473920618)
        loadoptions()
        setdebug(0)
    )");
}

// The demo race at the golden frames' size and settings, with the demo's
// scripts and the HUD's (and with menus the program's menus') registrations.
inline std::unique_ptr<DemoRaceFrame> ProgramFrame(bool menus)
{
    return std::make_unique<DemoRaceFrame>(
        kLitFrameWidth, kLitFrameHeight, ProgramFrameSettings(), DemoFrameScripts(),
        [menus](demorace::DemoRaceRig& demo) { PrepareDemoFrame(demo, menus); });
}

// Steps the race until the console has printed the line, at most limit steps;
// whether it came.
inline bool StepUntilPrinted(DemoRaceFrame& frame, std::u16string_view line, int limit)
{
    for (int step = 0; step < limit; ++step)
    {
        if (frame.demo.rig.console.Count(line) > 0) return true;
        frame.layer->Update(1.0f / 60.0f);
    }
    return frame.demo.rig.console.Count(line) > 0;
}

// Draws the frame as the program's main loop draws it and compares the back
// buffer with the golden image (a path in the source tree); empty when they match.
inline std::string CompareProgramFrameWithGolden(DemoRaceFrame& frame, const std::string& golden)
{
    krEngine& engine = krEngine::Global();
    D3D9Video& video = *frame.gl.video;
    // As for the lit frame: the sun's flare shows the occlusion test of the frame before.
    engine.DrawFrame(true);
    video.GetDevice()->FinishDraws();
    engine.DrawFrame(true);
    video.GetDevice()->FinishDraws();
    gfx::Ref<gfx::Surface> back;
    video.GetDevice()->GetBackBuffer(0, 0, back);
    if (!back) return "the device has no back buffer";
    return CompareWithGolden(*back, golden, kLitFrameTolerance, kLitFrameDifferingShare);
}

} // namespace drawndemo
