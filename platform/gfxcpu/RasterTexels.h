#pragma once
// Texture levels as the sampler reads them: A8R8G8B8 and X8R8G8B8 levels in
// place, every other format decoded once into 32-bit texels that stay with the
// level until its bytes change (a lock, writable access, a draw into it).
#include "platform/gfx/VolumeTexture.h"
#include "platform/gfxcpu/RasterProgram.h"

namespace gfx::raster
{

// Fills the sampler's kind, levels and alpha mask from a texture. `copy` makes
// even 32-bit levels decoded copies (a texture that the same draw draws into).
void BindTexture(const BaseTexture& texture, bool copy, Sampler& sampler);

// Whether any level of the texture is drawn into by the batch.
bool DrawnInto(const BaseTexture& texture, uint64_t batch);

// A number that grows whenever the bytes of any level of the texture change.
uint64_t ContentVersions(const BaseTexture& texture);

} // namespace gfx::raster
