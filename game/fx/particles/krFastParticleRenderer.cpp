/*
 * Writes each added particle once into four vertices of its ring slot; from then on the shader
 * alone moves, colours, fades, grows and rolls it. Init sizes the base ring and the per-slot
 * instance table to the same capacity, so Add can index instances_ by the slot AddRecord returns.
 * A particle with an animation of its own holds it through instances_, not through its record.
 * Update releases the instances of the slots that RetireExpired freed, and Clear releases all of
 * them.
 */
#include "game/fx/particles/krFastParticleRenderer.h"

#include "engine/video/krAnimatedTexture.h"
#include "engine/video/krVertexElementList.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <cstring>

namespace
{
krParticleRecord BlankParticle()
{
    krParticleRecord blank;
    blank.lifetime = 60;
    return blank;
}
} // namespace

std::vector<krVertexElement> krFastParticleRenderer::VertexLayout()
{
    std::vector<krVertexElement> layout;
    krAppendVertexElement(layout, krDeclFloat3, krDeclPosition, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 1);
    for (uint8_t i = 0; i < 5; ++i)
        krAppendVertexElement(layout, i == 0 ? krDeclFloat2 : krDeclFloat4, krDeclTexCoord, i);
    return layout;
}

bool krFastParticleRenderer::Init(int32_t count)
{
    const bool taken = InitRing(count, BlankParticle(), VertexLayout(), int32_t(sizeof(krParticleVertex)),
                                krString(u"FastParticleRenderer"));
    // The table is cleared before it is resized, so every instance from an earlier pool is
    // released even when the capacity stays the same.
    instances_.clear();
    instances_.resize(GetRing().Capacity());
    fadeTexParam_ = AddParam(krString(u"FadeTex"), krShaderParamTexture, false, false);
    return taken;
}

void krFastParticleRenderer::SetFadeTexture(const krString& name)
{
    LoadTextureParam(name, fadeTexture_, fadeTexParam_, u"FadeTex");
}

void krFastParticleRenderer::Update(const krUpdateData& step)
{
    // This is integer division. A multiplier of 1 adds 8, a multiplier of 3 adds 2, and any
    // multiplier above 8 adds 0.
    clock_ += uint32_t(8 / std::max(step.speedMultiplier, 1));
    // The oldest slot is remembered before retiring. The loop below then walks from it to the new
    // oldest slot and releases the instance of each slot that was freed.
    const int32_t oldest = GetRing().Oldest();
    RetireExpired();
    for (int32_t slot = oldest; slot != GetRing().Oldest(); slot = GetRing().After(slot))
        instances_[size_t(slot)].reset();
}

void krFastParticleRenderer::Clear()
{
    krTexturedRing::Clear();
    for (std::unique_ptr<krTexture>& instance : instances_)
        instance.reset();
}

void krFastParticleRenderer::AddParticle(const krParticleRecord& record)
{
    Add(record, nullptr);
}

void krFastParticleRenderer::AddAnimatedParticle(const krParticleRecord& record, float seconds)
{
    krTexture* texture = GetDefaultTexture();
    if (!texture || texture->GetType() != krTexture::kAnimatedKind) return Add(record, nullptr);
    std::unique_ptr<krAnimatedTextureInstance> instance(
        static_cast<krAnimatedTextureInstance*>(texture)->Animation->NewInstance());
    instance->Advance(seconds);
    krParticleRecord own = record;
    // The record points at the instance while instances_ owns it. If the ring refuses the record,
    // the instance is destroyed when Add returns.
    own.texture = instance.get();
    Add(own, std::move(instance));
}

void krFastParticleRenderer::Add(const krParticleRecord& record, std::unique_ptr<krTexture> instance)
{
    int32_t slot = 0;
    const krParticleRecord* p = AddRecord(record, slot);
    if (!p) return;
    // Assigning here destroys the instance of whatever record this slot held before.
    instances_[size_t(slot)] = std::move(instance);
    auto* vertices = static_cast<krParticleVertex*>(geometry_.LockSlot(slot));
    if (!vertices) return;
    // Without a fade texture (or with an empty one) the row is taken as it stands.
    const float fadeHeight =
        fadeTexture_.Get() && fadeTexture_.Get()->GetHeight() > 0.0f ? fadeTexture_.Get()->GetHeight() : 1.0f;
    // A lifetime of 0 would give an infinite rate; such a particle lives a single unit.
    const float life = float(std::max<uint32_t>(uint32_t(p->lifetime), 1u));
    // The corners i = 0 to 3 sit at (-x, -y), (-x, +y), (+x, -y) and (+x, +y) in half sizes. The v
    // coordinate runs against y: corner 0 gets (0, extent v) and corner 3 gets (extent u, 0).
    for (int32_t i = 0; i < 4; ++i)
    {
        krParticleVertex v;
        std::memcpy(v.position, p->worldPosition, sizeof v.position);
        std::memcpy(v.colour0, p->colour0, sizeof v.colour0);
        std::memcpy(v.colour1, p->colour1, sizeof v.colour1);
        v.uv[0] = i < 2 ? 0.0f : p->textureExtent[0];
        v.uv[1] = (i & 1) == 0 ? p->textureExtent[1] : 0.0f;
        std::memcpy(v.gravityRoll, p->gravity, 12);
        v.gravityRoll[3] = p->rollStart;
        std::memcpy(v.velocityRollSpeed, p->velocity, 12);
        v.velocityRollSpeed[3] = p->rollSpeed;
        // Clock units become seconds. For example, birth 960 gives 2 s, and lifetime 240 gives
        // times[2] = 480 / 240 = 2 and times[3] = 0.5 s.
        v.times[0] = float(p->birthTime) / kClockPerSecond;
        v.times[1] = p->fadeCurve / fadeHeight;
        v.times[2] = kClockPerSecond / life;
        v.times[3] = float(uint32_t(p->lifetime)) / kClockPerSecond;
        v.corner[0] = i < 2 ? -p->size[0] : p->size[0];
        v.corner[1] = (i & 1) == 0 ? -p->size[1] : p->size[1];
        v.corner[2] = p->growStart;
        v.corner[3] = p->growSpeed;
        std::memcpy(vertices + i, &v, sizeof v);
    }
    geometry_.UnlockSlot();
}
