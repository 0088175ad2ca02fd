#pragma once
// A script host with the value types, its game with a HUD, a texture device in
// the engine and in-memory menu files. The HUD and the device end before the
// host closes, so every test also collects values whose objects are gone.
#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptGame.h"
#include "game/hud/krGameHUD.h"
#include "tests/engine/app/scripttypes/krScriptTextureVideo.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krLanguageTestFile.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using Lines = std::vector<std::u16string>;

// A new item of class T filed under intName.
template <class T> std::unique_ptr<T> MakeMenuItem(const char16_t* intName)
{
    auto item = std::make_unique<T>();
    krGameMenuItem::RegisterIntName(item.get(), krString(intName));
    return item;
}

class ScriptTypesTest : public ::testing::Test
{
protected:
    static constexpr size_t kPoolSize = size_t(8) << 20;

    explicit ScriptTypesTest(size_t poolSize = kPoolSize) : host(poolSize, &hub)
    {
        auto device = std::make_unique<ScriptTextureVideo>();
        video = device.get();
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        BindScriptGame(host.GetState(), &game);
        hud->MakeCurrent(game.lookups);
    }
    ~ScriptTypesTest() override
    {
        hud.reset();
        krEngine::Global().ReleaseDevices();
        ClearMenuCache();
    }

    // Runs the script; returns what it printed (errors included) since the last call.
    Lines Run(const char* script)
    {
        host.RunUtf8(0, script);
        Lines lines;
        lines.swap(sink.lines);
        return lines;
    }

    struct ErrorCase
    {
        const char* line;
        const char16_t* message;
    };
    // Each line fails with the message, printed before the line itself.
    void ExpectErrors(std::initializer_list<ErrorCase> cases)
    {
        for (const ErrorCase& c : cases)
        {
            const Lines lines = Run(c.line);
            EXPECT_EQ(lines, (Lines{c.message, krString::FromUtf8(c.line).CStr()})) << c.line;
        }
    }

    struct AttachedSink : RecordingSink
    {
        explicit AttachedSink(krConsoleHub& hub) { hub.AddSink(this); }
    };

    krConsoleHub hub;
    AttachedSink sink{hub};
    // Outlives the host, whose closing collects the values.
    TestRunningGame game;
    krLuaHost host;
    std::unique_ptr<krGameHUD> hud = std::make_unique<krGameHUD>(game);
    ScriptTextureVideo* video = nullptr;
    LanguageTestFile language;
};
