#pragma once
// The entries of the world's shader parameter block that renderers and
// objects set (the per-object matrices "World", "PrevWorld") and read (the
// camera constants of the pass). The world scene holds them for its block.
class krShaderParamEntry;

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
