/*
 * Writes each added quad once into four vertices of its ring slot; the shader then moves, colours,
 * fades, grows and rolls it about its own axis. InitRing sets up the ring, its blank record and
 * the geometry. AddRecord picks the slot, and the vertices are written between LockSlot and
 * UnlockSlot. A quad's texture belongs to the caller and nothing here releases it.
 */
#include "game/fx/particles/krFastQuadRenderer.h"

#include "engine/video/krVertexElementList.h"

#include <cstring>

namespace
{
krQuadRecord BlankQuad()
{
    krQuadRecord blank;
    blank.fadeSpeed = 1.0f;
    blank.lifetime = 60;
    return blank;
}
} // namespace

std::vector<krVertexElement> krFastQuadRenderer::VertexLayout()
{
    // Declared in written order so that each element starts where the
    // previous one ends: the vertex's 16-byte position comes first.
    std::vector<krVertexElement> layout;
    krAppendVertexElement(layout, krDeclFloat4, krDeclPosition, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 0);
    krAppendVertexElement(layout, krDeclFloat4, krDeclColour, 1);
    krAppendVertexElement(layout, krDeclFloat2, krDeclTexCoord, 0);
    // Texcoords 1 to 5 carry these groups in order: gravity; roll and velocity; spare, roll speed,
    // birth and fade start; fade speed, lifetime and corner; grow start, grow speed and two
    // roll-axis lanes. Texcoord 6 carries the last two lanes, for 36 floats or 144 bytes in all.
    for (uint8_t i = 1; i <= 5; ++i)
        krAppendVertexElement(layout, krDeclFloat4, krDeclTexCoord, i);
    krAppendVertexElement(layout, krDeclFloat2, krDeclTexCoord, 6);
    return layout;
}

bool krFastQuadRenderer::Init(int32_t count)
{
    return InitRing(count, BlankQuad(), VertexLayout(), int32_t(sizeof(krQuadVertex)),
                    krString(u"FastQuadRenderer"));
}

void krFastQuadRenderer::Update()
{
    ++clock_;
    RetireExpired();
}

void krFastQuadRenderer::AddQuad(const krQuadRecord& record)
{
    int32_t slot = 0;
    const krQuadRecord* q = AddRecord(record, slot);
    if (!q) return;
    auto* vertices = static_cast<krQuadVertex*>(geometry_.LockSlot(slot));
    if (!vertices) return;
    for (int32_t i = 0; i < 4; ++i)
    {
        krQuadVertex v;
        std::memcpy(v.position, q->position, sizeof v.position);
        std::memcpy(v.colour0, q->colour0, sizeof v.colour0);
        std::memcpy(v.colour1, q->colour1, sizeof v.colour1);
        v.uv[0] = i < 2 ? 0.0f : q->textureExtent[0];
        v.uv[1] = (i & 1) == 0 ? q->textureExtent[1] : 0.0f;
        std::memcpy(v.gravity, q->gravity, sizeof v.gravity);
        v.roll = q->roll;
        std::memcpy(v.velocity, q->velocity, sizeof v.velocity);
        v.spare = q->velocity[3];
        v.rollSpeed = q->rollSpeed;
        // Steps become seconds at 60 a second, so birth step 120 gives 2 s and a lifetime of 30
        // steps gives 0.5 s.
        v.birth = float(q->birthTime) / kClockPerSecond;
        v.fadeStart = q->fadeStart;
        v.fadeSpeed = q->fadeSpeed;
        v.lifetime = float(q->lifetime) / kClockPerSecond;
        // The corners follow the particle renderer: i < 2 sits on the negative x side, and even i
        // sits on the negative y side with v at its extent.
        v.corner[0] = i < 2 ? -q->size[0] : q->size[0];
        v.corner[1] = (i & 1) == 0 ? -q->size[1] : q->size[1];
        v.growStart = q->growStart;
        v.growSpeed = q->growSpeed;
        std::memcpy(v.rollAxis, q->rollAxis, sizeof v.rollAxis);
        std::memcpy(vertices + i, &v, sizeof v);
    }
    geometry_.UnlockSlot();
}
