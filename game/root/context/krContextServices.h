#pragma once
// The services a game context's game hands out: the context's engine, and the
// program's configuration variables and script host.
#include "engine/app/program/krEngineServices.h"

class krContextServices final : public krEngineServices
{
public:
    explicit krContextServices(krEngine& engine) : engine_(engine) {}
    krEngine& Engine() const override { return engine_; }
    krPropertyTable& Settings() const override { return ProgramServices().Settings(); }
    krLuaHost* ScriptHost() const override { return ProgramServices().ScriptHost(); }

private:
    krEngine& engine_;
};
