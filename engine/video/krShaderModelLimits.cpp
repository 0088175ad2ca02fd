/*
 * Storage for the pixel and vertex shader model ceilings.
 */
#include "engine/video/krShaderModelLimits.h"

int32_t forcePixelShaderModel = 40;
int32_t forceVertexShaderModel = 40;
