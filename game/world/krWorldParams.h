#pragma once
// The shader parameter block of the world being played, reached program-wide:
// renderers and objects set the per-object matrices ("World", "PrevWorld")
// and read the camera constants of the pass through these entries without a
// way to the game layer. The world scene points them at its block while it
// lives; null without a world.
class krShaderParamEntry;
class krShaderParams;

struct krWorldParamEntries
{
    krShaderParamEntry* world = nullptr;
    krShaderParamEntry* prevWorld = nullptr;
    krShaderParamEntry* view = nullptr;
    krShaderParamEntry* proj = nullptr;
    krShaderParamEntry* viewProj = nullptr;
    krShaderParamEntry* camPos = nullptr;
    krShaderParamEntry* viewPos = nullptr;
    krShaderParamEntry* viewRot = nullptr;
    krShaderParamEntry* invViewRot = nullptr;
};

extern krShaderParams* WorldShaderParams;
extern krWorldParamEntries WorldParamEntries;
