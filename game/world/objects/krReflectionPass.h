#pragma once
// A reflection being drawn into the world: world objects far from the camera
// stay out of it meanwhile. The mark is the world's own render state, set for
// as long as the pass lives; a world without a render (or no world) has
// nothing to mark. Main thread.
class krWorldRender;
class krWorldScene;

class krReflectionPass
{
public:
    explicit krReflectionPass(krWorldScene* world);
    ~krReflectionPass();
    krReflectionPass(const krReflectionPass&) = delete;
    krReflectionPass& operator=(const krReflectionPass&) = delete;

private:
    krWorldRender* render_;
};

// Whether a reflection is being drawn with the render; false without one.
bool DrawsReflection(const krWorldRender* render);
