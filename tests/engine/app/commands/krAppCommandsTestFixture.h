#pragma once
// A host with the application's commands, and the program-wide settings and key
// bindings back at their start values around each test.
#include "engine/app/commands/krAppCommands.h"
#include "engine/app/commands/krAppCommandsSettings.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

class AppCommandsTest : public LuaHostTest
{
protected:
    AppCommandsTest()
    {
        ResetSettings();
        RegisterAppCommands(host);
    }
    ~AppCommandsTest() override { ResetSettings(); }

    static void ResetSettings()
    {
        krAppSettings::Global() = krAppSettings{};
        SetFileDebugMode(false);
        krEngine::Global().GetKeyBindings().clear();
    }

    krAppSettings& settings = krAppSettings::Global();

    // The global's value as a script sees it, after running the line.
    std::string Eval(const char* expression)
    {
        host.Runf(0, "result__ = tostring(%s)", expression);
        return GlobalText("result__");
    }
};
