#pragma once
// What shader descriptions and programs ask of the device they draw with: the
// graphics device, its capabilities and program models, the caches in front of
// its states, texture and constant bindings, the programs and the vertex
// processing bound last. The video device implements it; the shaders see no
// more of the device than this.
#include "engine/core/base/krString.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/RenderStates.h"

#include <cstdint>

class krShaderInstance;
class krShaderParamEntry;
class krTexture;

namespace gfx
{
class Device;
class PixelShader;
class VertexShader;
} // namespace gfx

class krShaderDevice
{
public:
    // Null until the device opened.
    virtual gfx::Device* GetDevice() const = 0;
    virtual const gfx::Caps& GetCaps() const = 0;
    // Pixel model as major * 10 + minor (0: no pixel programs), and the
    // targets programs are compiled for.
    virtual int32_t PixelProgramModel() const = 0;
    virtual const krString& PixelProgramTarget() const = 0;
    virtual const krString& VertexProgramTarget() const = 0;
    virtual bool HasHardwareVertexShaders() const = 0;
    virtual bool HasHardwareTransform() const = 0;

    // Through the device's caches: a value already set does not reach it again.
    virtual void SetRenderState(gfx::RenderState state, uint32_t value) = 0;
    virtual void SetTextureStageState(int32_t stage, gfx::TextureStageState type, uint32_t value) = 0;
    // Changes with every change of those caches: while it reads as it did
    // after a run of sets, the run would change nothing.
    virtual uint64_t StateMark() const = 0;
    // Stage 0 to 15, or 257 to 260 for vertex samplers; null unbinds.
    virtual void SetTexture(int32_t stage, krTexture* texture) = 0;
    // registers: first register and count; the entry holds the value.
    virtual void SetVertexConstants(const int32_t registers[2], krShaderParamEntry* entry) = 0;
    virtual void SetPixelConstants(const int32_t registers[2], krShaderParamEntry* entry) = 0;
    // Uploads the constants set since the last flush.
    virtual void FlushConstants() = 0;
    // The program to draw with (null: fixed function); the bound one is not bound again.
    virtual void BindVertexShader(gfx::VertexShader* shader) = 0;
    virtual void BindPixelShader(gfx::PixelShader* shader) = 0;
    // Set on the device when it changes; in software, the bound buffers move
    // to system memory.
    virtual void UseSoftwareVertexProcessing(bool software) = 0;
    // An odd number of mirrors is in effect: culling turns round.
    virtual bool Mirrored() const = 0;
    // A dying shader leaves the device's list.
    virtual void RemoveShader(krShaderInstance* shader) = 0;

protected:
    ~krShaderDevice() = default;
};
