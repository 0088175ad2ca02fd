#pragma once
// A reflection being drawn into the world: world objects far from the camera
// stay out of it meanwhile. The mark is the world's own render state, set for
// as long as the pass lives; a world without a render (or no world) has
// nothing to mark. Main thread.
#include "game/world/objects/krWorldRender.h"

class krReflectionPass
{
public:
    // Any world that keeps its render in worldRender (the world scene).
    template <class World>
    explicit krReflectionPass(World* world) : render_(world ? world->worldRender : nullptr)
    {
        if (render_) render_->reflectionPassActive = true;
    }
    ~krReflectionPass()
    {
        if (render_) render_->reflectionPassActive = false;
    }
    krReflectionPass(const krReflectionPass&) = delete;
    krReflectionPass& operator=(const krReflectionPass&) = delete;

private:
    krWorldRender* render_;
};

// Whether a reflection is being drawn with the render; false without one.
inline bool DrawsReflection(const krWorldRender* render)
{
    return render && render->reflectionPassActive;
}
