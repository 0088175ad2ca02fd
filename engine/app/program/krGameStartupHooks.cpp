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
