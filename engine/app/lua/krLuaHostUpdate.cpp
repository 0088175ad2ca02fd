/*
 * Calls the script function OnUpdate with the frame time divided by the engine's time scale, when
 * a host exists.
 */
#include "engine/app/lua/krLuaHost.h"
#include "engine/runtime/krEngine.h"

void CallScriptOnUpdate(float frameTime)
{
    if (scriptHost) scriptHost->Runf(0, "OnUpdate(%f)", frameTime / krEngine::Global().GetTimeScale());
}
