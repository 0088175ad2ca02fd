#include "engine/app/program/krGameStartupHooks.h"

namespace
{
krVideoModeApplier s_applier = nullptr;
}

void SetVideoModeApplier(krVideoModeApplier applier)
{
    s_applier = applier;
}

void ApplyVideoModeHook()
{
    if (s_applier) s_applier();
}

namespace
{
krGameStartRegistrar s_startRegistrar = nullptr;
}

void SetGameStartRegistrar(krGameStartRegistrar registrar)
{
    s_startRegistrar = registrar;
}

void RegisterGameStartHook(krLuaHost& host)
{
    if (s_startRegistrar) s_startRegistrar(host);
}

namespace
{
krGameRemover s_remover = nullptr;
}

void SetGameRemover(krGameRemover remover)
{
    s_remover = remover;
}

void RemoveGameHook()
{
    if (s_remover) s_remover();
}
