/*
 * Keeps quad records in a ring counted in whole steps and draws nothing. Teardown,
 * re-initialisation, retirement, refusal and Add each use krReleaseTextureInstance, so a quad's
 * own texture instance is released when the quad leaves.
 */
#include "game/fx/particles/krFastQuadRendererStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krTexture.h"

#include <cmath>

krFastQuadRenderer::~krFastQuadRenderer()
{
    ring_.Retire([](const krQuadRecord&) { return true; }, krReleaseTextureInstance<krQuadRecord>);
}

bool krFastQuadRenderer::Init(int32_t count)
{
    ring_.Retire([](const krQuadRecord&) { return true; }, krReleaseTextureInstance<krQuadRecord>);
    step_ = 0;
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Quad pool of %d refused: 0 to %d quads", count, kMaxCount);
        ring_.Resize(0, {});
        return false;
    }
    krQuadRecord blank;
    blank.lifeSteps = 60;
    ring_.Resize(size_t(count), blank);
    return true;
}

void krFastQuadRenderer::Update()
{
    ++step_;
    const uint32_t step = step_;
    // The sum is taken in 64 bits so that a birth step near the 32-bit limit cannot wrap. A quad
    // born at step 10 with lifetime 60 retires at step 71.
    ring_.Retire([step](const krQuadRecord& q) { return uint64_t(q.birthStep) + q.lifeSteps < step; },
                 krReleaseTextureInstance<krQuadRecord>);
}

void krFastQuadRenderer::AddQuad(const krQuadRecord& record)
{
    krQuadRecord* added = ring_.Add(record, krReleaseTextureInstance<krQuadRecord>);
    if (!added)
    {
        // The ring never took this record, so its instance is released here.
        krQuadRecord lost = record;
        krReleaseTextureInstance(lost);
        return;
    }
    added->birthStep = step_;
    added->boundingRadius = std::sqrt(record.size[0] * record.size[0] + record.size[1] * record.size[1]);
}
