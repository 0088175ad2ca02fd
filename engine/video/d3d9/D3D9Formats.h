#pragma once
// Engine format codes as the graphics layer names them.
#include "platform/gfx/Format.h"

#include <cstdint>

// Unknown for codes without a device format and for codes outside the table.
gfx::Format ToD3DFormat(int32_t code);
