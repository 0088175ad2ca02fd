/*
 * Calls the script's OnUpdate with the frame time divided by the time scale.
 */
#include "engine/app/krLuaHost.h"
#include "engine/core/krEngine.h"

void CallScriptOnUpdate(float frameTime)
{
    if (scriptHost) scriptHost->Runf(0, "OnUpdate(%f)", frameTime / krEngine::Global().GetTimeScale());
}
