#pragma once
// What the particle and quad renderers share: a ring of records whose four
// vertices each are written once, when the record is added, and animated by
// the shader from then on; a clock in whole units; "Tex0" for the texture of
// every run of equal texture and "EffectTime" (the clock in seconds) in the
// renderer's own block, which is its shader's parent. A render trims records
// out of view off both ends of the live range and draws the rest in texture
// runs, each in one or two draws.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/particles/krBatchRing.h"
#include "game/fx/particles/krRingGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class krCamera;
class krGameServices;

// One run of equal texture in a render.
struct krRenderBatch
{
    int32_t firstSlot = 0;
    int32_t count = 0;
    krTexture* texture = nullptr;
};

// Whether a record that started at `position` (x, y, z) with that velocity
// and acceleration, `age` seconds on, lies within `radius` of the inside of
// all six of the camera's frustum planes.
bool krBallisticSphereVisible(const krCamera& camera, const float* position, const float* velocity,
                              const float* acceleration, float radius, float age);
// The radius of the circle around a quad of these half sizes, by the fast inverse square root.
float krHalfSizeRadius(const float halfSize[2]);

// The common half of the two renderers; Record carries birthTime, lifetime,
// texture and what Visible(record, camera, age) reads.
class krTexturedRingBase : public krShaderParams, public krMessageReceiver
{
public:
    // Four vertices a slot within 16-bit indices.
    static constexpr int32_t kMaxSlots = 16384;

    // Loads the texture for records that bring none and sets "Tex0" to it.
    void SetTexture(const krString& name);
    using krShaderParams::SetTexture;
    // Loads the shader with no definitions and makes this block its parent.
    void SetShader(const krString& name);

    uint32_t GetClock() const { return clock_; }
    krShader* GetShader() const { return shader_.get(); }
    krTexture* GetDefaultTexture() const { return defaultTexture_.Get(); }
    const krRingGeometry& GetGeometry() const { return geometry_; }
    const std::vector<krRenderBatch>& GetBatches() const { return batches_; }

protected:
    // Textures, shaders and buffers come from the game's video device.
    krTexturedRingBase(const char* kind, const krGameServices& game);
    ~krTexturedRingBase() override;

    // Makes the buffers and the block's entries for a ring that took the
    // count; a refused count logs once and keeps no buffers.
    void CreateRing(bool taken, int32_t count, const std::vector<krVertexElement>& layout, int32_t stride,
                    const krString& name);
    // Loads the texture into `held` (keeping it when the device hands back
    // the same one) and sets the block's texture entry `paramName` to it.
    void LoadTextureParam(const krString& name, krTextureRef& held, uint32_t& param,
                          const char16_t* paramName);
    // Draws the runs over the range, "EffectTime" set to `seconds`.
    void DrawRuns(const krRenderContext& pass, float seconds);

    krRingGeometry geometry_;
    std::unique_ptr<krShader> shader_;
    krTextureRef defaultTexture_;
    uint32_t tex0Param_ = kNoShaderParam;
    uint32_t timeParam_ = kNoShaderParam;
    uint32_t clock_ = 0;
    std::vector<krRenderBatch> batches_;

private:
    const krGameServices& game_;
    const char* kind_;
    bool refusalLogged_ = false;
};

template <class Record> class krTexturedRing : public krTexturedRingBase
{
public:
    void Clear() { ring_.Clear(); }
    const krBatchRing<Record>& GetRing() const { return ring_; }

protected:
    using krTexturedRingBase::krTexturedRingBase;

    // Empties and sizes the ring, then (re)makes the buffers; the clock restarts.
    bool InitRing(int32_t count, const Record& blank, const std::vector<krVertexElement>& layout,
                  int32_t stride, const krString& name)
    {
        clock_ = 0;
        const bool taken = ring_.Resize(count, kMaxSlots, blank);
        CreateRing(taken, count, layout, stride, name);
        return taken;
    }
    // Retires from the old end the records whose age passed their lifetime.
    void RetireExpired()
    {
        const uint32_t clock = clock_;
        ring_.Retire([clock](const Record& r) { return clock - r.birthTime > uint32_t(r.lifetime); });
    }
    // The slot's record stamped, or null without a ring.
    Record* AddRecord(const Record& record, int32_t& slot)
    {
        slot = ring_.Add(record);
        if (slot < 0) return nullptr;
        Record& added = ring_[slot];
        added.birthTime = clock_;
        added.cullRadius = krHalfSizeRadius(record.size);
        return &added;
    }
    // The render of a pass: `unitsPerSecond` turns the clock into seconds.
    void RenderRing(const krRenderContext& pass, float unitsPerSecond)
    {
        if (ring_.Empty() || !krShaderDrawsInPass(shader_.get(), pass)) return;
        const uint32_t clock = clock_;
        const auto visible = [&](const Record& r)
        {
            const float age = float(clock - r.birthTime) / unitsPerSecond;
            return !pass.camera || krBallisticSphereVisible(*pass.camera, r.Position(), r.velocity, r.gravity,
                                                            r.cullRadius, age);
        };
        const krRingRange range = ring_.Trim(visible);
        batches_.clear();
        for (int32_t slot = range.from; slot != range.to; slot = ring_.After(slot))
        {
            krTexture* texture =
                ring_[slot].texture ? ring_[slot].texture->GetTexture() : defaultTexture_.Get();
            if (batches_.empty() || batches_.back().texture != texture)
                batches_.push_back({slot, 0, texture});
            ++batches_.back().count;
        }
        if (batches_.empty()) return;
        DrawRuns(pass, float(clock) / unitsPerSecond);
    }

    krBatchRing<Record> ring_;
};
