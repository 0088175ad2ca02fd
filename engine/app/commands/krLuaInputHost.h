#pragma once
// The input device's view of the program: scripts run on a Lua host, key names
// come from the engine's language texts, and the cursor scales to the virtual
// screen while the engine has a video device.
#include "engine/devices/input/krInputHost.h"

class krEngine;
class krLuaHost;

class krLuaInputHost final : public krInputHost
{
public:
    // Both must outlive the host.
    krLuaInputHost(krLuaHost& scripts, krEngine& engine) : scripts_(scripts), engine_(engine) {}

    void RunScript(const krString& line) override;
    void CallScript(const char* function, const krString& argument) override;
    void RegisterScriptFunctions() override;
    krString GetLanguageText(const krString& key) override;
    bool HasVideoDevice() const override;

private:
    krLuaHost& scripts_;
    krEngine& engine_;
};
