/*
 * Backs the services interface with the program's globals, read on every call, so ScriptHost
 * follows scriptHost as start-up sets it and shutdown clears it.
 */
#include "engine/app/program/krEngineServices.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"

namespace
{
class krProgramServices final : public krEngineServices
{
public:
    krEngine& Engine() const override { return krEngine::Global(); }
    krPropertyTable& Settings() const override { return krVariables; }
    krLuaHost* ScriptHost() const override { return scriptHost; }
};
} // namespace

krEngineServices& ProgramServices()
{
    static krProgramServices services;
    return services;
}
