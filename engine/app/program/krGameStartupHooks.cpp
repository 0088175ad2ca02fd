/*
 * Holds one hook of each kind, set by the game before start-up. Setting a hook again replaces the
 * previous one. ApplyVideoModeHook, RegisterGameStartHook and RemoveGameHook do nothing while
 * their hook is empty.
 */
#include "engine/app/program/krGameStartupHooks.h"

#include <utility>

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
krGameStartRegistrar s_startRegistrar;
}

void SetGameStartRegistrar(krGameStartRegistrar registrar)
{
    s_startRegistrar = std::move(registrar);
}

void RegisterGameStartHook(krLuaHost& host)
{
    if (s_startRegistrar) s_startRegistrar(host);
}

namespace
{
krGameRemover s_remover;
}

void SetGameRemover(krGameRemover remover)
{
    s_remover = std::move(remover);
}

void RemoveGameHook()
{
    if (s_remover) s_remover();
}
