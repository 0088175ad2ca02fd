/*
 * Gives ResetFixedFunctionState an empty body, which resets nothing.
 */
#include "engine/video/shaders/krFixedFunctionStandIn.h"

void ResetFixedFunctionState() {}
