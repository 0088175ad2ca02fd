#pragma once
// Engine format codes as the graphics layer names them.
#include "platform/gfx/Format.h"

#include <cstdint>

// The driver switch, passed through the point-size state, that turns
// instancing on below shader model 3.
inline constexpr uint32_t kInstancingSwitch = uint32_t(gfx::Format::INST);

// Unknown for codes without a device format and for codes outside the table.
gfx::Format ToD3DFormat(int32_t code);
