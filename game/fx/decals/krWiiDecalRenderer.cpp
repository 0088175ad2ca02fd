/*
 * Runs the decal ring through the game's phases. Update adds each step to elapsed and clears last
 * frame's triangles. Render charges elapsed once to every active slot from firstDecal to
 * nextDecal, retires the expired ones and draws the visible rest, then zeroes elapsed. Reset
 * rewinds the ring indices and the uncharged time. Contacts from the probe box add shaded
 * triangles to the gathered list.
 */
#include "game/fx/decals/krWiiDecalRenderer.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/fx/decals/krDecalVertices.h"

#include <algorithm>

krWiiDecalRenderer::krWiiDecalRenderer(krRunningGame& game) : game_(game)
{
    params.SetParent(game.GetWorldParams());
    box.SetStatic();
    box.SetCategoryBits(kProbeCategory);
    box.SetCollideBits(kProbeCollide);
    box.receiver = this;
    // Without a device there is no vertex format, and BindDecalPass then binds a null format.
    if (krVideo* video = game_.GetVideo())
        vertexFormat_.reset(video->CreateVertexFormat(DecalVertexElements()));
}

krWiiDecalRenderer::~krWiiDecalRenderer() = default;

bool krWiiDecalRenderer::SetCapacity(int32_t count, int32_t)
{
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Decal pool of %d refused: 0 to %d decals", count, kMaxCount);
        records.clear();
        vertexBuffer_.reset();
        return false;
    }
    records.resize(size_t(count));
    krVideo* video = game_.GetVideo();
    // Example: a count of 100 asks for 800 vertices of 36 bytes each.
    krVertexBuffer* buffer = video ? video->CreateVertexBuffer(int32_t(sizeof(krDecalVertex)),
                                                               count * kVerticesPerDecal, false, true)
                                   : nullptr;
    // Reset only when the pointer differs, because resetting to the pointer already held would
    // free the buffer still in use.
    if (buffer != vertexBuffer_.get()) vertexBuffer_.reset(buffer);
    return true;
}

int32_t krWiiDecalRenderer::AddDecal(const krVertex&, const krVertex&, const krVertex&, float,
                                     const krVertex&, const krVertex&, float)
{
    return -1;
}

void krWiiDecalRenderer::OnGameReset()
{
    vertexCursor = 0;
    firstDecal = 0;
    nextDecal = 0;
    elapsed = 0.0f;
}

void krWiiDecalRenderer::OnUpdate(const krUpdateData& step)
{
    elapsed += step.stepTime;
    triangles.Clear();
}

void krWiiDecalRenderer::OnRender(const krRenderContext& render)
{
    krVideo* video = BindDecalPass(game_.GetVideo(), render, shader.get(), vertexFormat_.get(),
                                   vertexBuffer_.get(), false);
    if (!video) return;
    const int32_t count = int32_t(records.size());
    // s counts from firstDecal up to nextDecal and wraps into the records with s % count; with no
    // records the loop is skipped, so the modulo never divides by zero.
    for (int32_t s = firstDecal; count > 0 && s < nextDecal; ++s)
    {
        krDecalRecord& record = records[size_t(s % count)];
        if (!record.active) continue;
        record.life -= elapsed;
        // Written as !(life > 0) so that a NaN life is retired as well.
        if (!(record.life > 0.0f))
        {
            record.active = 0;
            continue;
        }
        const krBox bounds{record.boxCentre, record.boxHalfExtents};
        // Without a camera nothing is drawn, but lives are still charged.
        if (render.camera && render.camera->IsBoxVisible(bounds))
            video->DrawRange({record.firstVertex, record.vertexCount}, krTriangleList);
    }
    // Zeroed only after a pass that bound, so time from a refused pass is kept for the next one.
    elapsed = 0.0f;
}

void krWiiDecalRenderer::OnTriangleContact(krTriangleContactData& contact)
{
    // The probe only gathers triangles and never collides.
    contact.collide = false;
    krTriangleCorners corners;
    if (!FetchContactTriangle(contact.otherGeometry, contact.triangle, corners)) return;
    const std::optional<krVertex> n = DecalTriangleNormal(corners);
    if (!n) return;
    const float facing =
        n->x * projectionDirection.x + n->y * projectionDirection.y + n->z * projectionDirection.z;
    // Triangles facing away from projectionDirection are dropped; a NaN normal fails both tests.
    if (!(facing > 0.0f) || !(n->y > 0.2f)) return;
    const uint32_t grey = DecalShade(facing);
    // Multiplying by 0x01010101 copies the low byte into all four; a grey of 0x80 becomes
    // 0x80808080.
    triangles.Add({corners, grey * 0x01010101u});
}
