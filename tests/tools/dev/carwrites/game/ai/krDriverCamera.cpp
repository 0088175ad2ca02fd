#include "game/ai/krDriverCamera.h"

// Writes through a camera its header declares, and a narrow call that is no breach.
void krDriverCamera::Choose(int32_t i)
{
    camera->mode = i;
    camera->SetMode(i);
}
