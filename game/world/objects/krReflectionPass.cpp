/*
 * Marks the world's render as drawing a reflection for as long as the guard lives, and reports
 * that mark; with no world or no render, nothing is marked and DrawsReflection answers false.
 */
#include "game/world/objects/krReflectionPass.h"

#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"

krReflectionPass::krReflectionPass(krWorldScene* world) : render_(world ? world->worldRender : nullptr)
{
    if (render_) render_->reflectionPassActive = true;
}

krReflectionPass::~krReflectionPass()
{
    if (render_) render_->reflectionPassActive = false;
}

bool DrawsReflection(const krWorldRender* render)
{
    return render && render->reflectionPassActive;
}
