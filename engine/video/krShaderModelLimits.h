#pragma once
// The highest shader models (major x 10 + minor) the video device may use when
// it is first created; setforcepsm and setforcevsm lower them. 40 at start.
// Main thread only.
#include <cstdint>

extern int32_t forcePixelShaderModel;
extern int32_t forceVertexShaderModel;
