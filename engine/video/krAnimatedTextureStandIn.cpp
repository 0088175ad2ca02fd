// Stand-in for the animated-texture clock until the video subsystem is built:
// no texture is registered, so nothing advances. Delete with the other
// stand-ins of this folder.
#include "engine/video/krAnimatedTexture.h"

void TickAnimatedTextures(float) {}
