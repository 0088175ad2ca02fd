#pragma once
// Stand-in for the decal renderer until the renderers are built: its box
// geometry (half extents 1), its parameter block under the world's, the
// texture and shader its container sets, its array of 48-byte decal records
// (SetCapacity stands for SetCount), its clock in seconds and an AddDecal
// that keeps nothing and answers -1, as the renderer's does. Render draws
// nothing; the calls of AddDecal are counted, the last one kept.
// Delete with krWiiDecalRendererStandIn.cpp when the renderer lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/geometry/krShapeGeometries.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krEntityMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krDecalRecord
{
    float values[12] = {};
};
static_assert(sizeof(krDecalRecord) == 48);

// What one AddDecal call was given.
struct krAddedDecal
{
    krVertex position;
    krVertex normal;
    krVertex size;
    float roll = 0.0f;
    krVertex colour0;
    krVertex colour1;
    float lifetime = 0.0f;
};

class krWiiDecalRenderer : public krMessageReceiver
{
    KR_CLASS(krWiiDecalRenderer, krMessageReceiver)
public:
    // Larger arrays are refused.
    static constexpr int32_t kMaxCount = 1 << 16;

    static void DeclareMessages(krMessageDeclarer<krWiiDecalRenderer>& messages)
    {
        messages.Handle<krGameReset, &krWiiDecalRenderer::Reset>();
        messages.Handle<krUpdate, &krWiiDecalRenderer::Update>();
        messages.Handle<krRender, &krWiiDecalRenderer::Render>();
    }

    // The parameter block falls back to the world's (none without a running game).
    krWiiDecalRenderer();

    // Sizes the record array, keeping the first records that fit; a count
    // below 0 or above kMaxCount leaves it empty with a console line (false).
    bool SetCapacity(int32_t count);
    void Reset() { liveCount = 0; }
    void Update(krUpdateData* step) { clock_ += step->stepTime; }
    void Render(krRenderContext*) {}
    // Keeps nothing: -1.
    int32_t AddDecal(const krVertex& position, const krVertex& normal, const krVertex& size, float roll,
                     const krVertex& colour0, const krVertex& colour1, float lifetime);

    float GetClock() const { return clock_; }
    size_t GetCapacity() const { return records_.size(); }

    krBoxGeometry box{{1.0f, 1.0f, 1.0f}};
    krShaderParams params;
    krTextureRef texture;
    // Declared after the texture, so that it goes first.
    std::unique_ptr<krShader> shader;
    int32_t liveCount = 0;
    int32_t addCalls = 0;
    krAddedDecal lastAdded;

private:
    std::vector<krDecalRecord> records_;
    float clock_ = 0.0f;
};
