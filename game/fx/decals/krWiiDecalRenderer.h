#pragma once
// The decal pool the effect files' decal containers derive from: a fixed ring
// of slots with one static vertex buffer of eight vertices a slot, drawn slot
// by slot where its box is in view, lives counted down by the update steps,
// and the up-facing world triangles the physics reports against its probe box
// gathered. Placing a decal is refused (AddDecal answers -1), so the ring
// stays empty and nothing is drawn: the pool takes part in the passes only.
//
// Update, render and reset run on the main thread; triangle contacts on the
// collision workers, which append under a lock.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/decals/krDecalTriangles.h"

#include <cstdint>
#include <memory>
#include <vector>

class krRunningGame;
class krVertexBuffer;
class krVertexFormat;

struct krDecalRecord
{
    krVertex boxCentre;
    krVertex boxHalfExtents;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    uint8_t active = 0;
    float life = 0.0f;
};

struct krDecalTriangle
{
    krTriangleCorners corners;
    // One grey level in all four bytes.
    uint32_t shade = 0;
};

class krWiiDecalRenderer : public krMessageReceiver
{
    KR_CLASS(krWiiDecalRenderer, krMessageReceiver)
public:
    // Larger pools are refused, as are negative counts.
    static constexpr int32_t kMaxCount = 1 << 16;
    static constexpr int32_t kVerticesPerDecal = 8;
    // Collision bits of the probe box.
    static constexpr uint32_t kProbeCategory = 16;
    static constexpr uint32_t kProbeCollide = 1;

    static void DeclareMessages(krMessageDeclarer<krWiiDecalRenderer>& messages)
    {
        messages.Handle<krGameReset, &krWiiDecalRenderer::OnGameReset>();
        messages.Handle<krUpdate, &krWiiDecalRenderer::OnUpdate>();
        messages.Handle<krRender, &krWiiDecalRenderer::OnRender>();
        messages.Handle<krTriangleContact, &krWiiDecalRenderer::OnTriangleContact>();
    }

    // The parameter block falls back to the world parameters of that game (none
    // without a game).
    explicit krWiiDecalRenderer(krRunningGame& game);
    krRunningGame& Game() const { return game_; }
    ~krWiiDecalRenderer() override;

    // count slots, the first of the old ones kept, and a new buffer of count x 8
    // vertices. A count below 0 or above kMaxCount leaves no pool at all, with a
    // console line (false). The flag is not read.
    bool SetCapacity(int32_t count, int32_t flag = 0);
    // Refuses every decal: -1, nothing changed.
    int32_t AddDecal(const krVertex& position, const krVertex& direction, const krVertex& size, float roll,
                     const krVertex& colour0, const krVertex& colour1, float life);

    virtual void OnGameReset();
    // Adds the step to the time not yet charged; the last frame's triangles go.
    virtual void OnUpdate(const krUpdateData& step);
    // In a pass of the shader's style: charges the elapsed time to the live
    // slots once and draws those still alive and in view. Without a shader
    // nothing is touched.
    virtual void OnRender(const krRenderContext& render);
    // Gathers a triangle facing the projection and not steeper than about 78
    // degrees; the contact is refused either way.
    virtual void OnTriangleContact(krTriangleContactData& contact);

    size_t GetCapacity() const { return records.size(); }
    krVertexBuffer* GetVertexBuffer() const { return vertexBuffer_.get(); }
    krVertexFormat* GetVertexFormat() const { return vertexFormat_.get(); }

    krBoxGeometry box{{1.0f, 1.0f, 1.0f}};
    krShaderParams params;
    std::vector<krDecalRecord> records;
    int32_t vertexCursor = 0;
    int32_t firstDecal = 0;
    int32_t nextDecal = 0;
    float elapsed = 0.0f;
    krVertex projectionDirection{0.0f, 0.0f, 0.0f, 0.0f};
    krGuardedList<krDecalTriangle> triangles;
    krTextureRef texture;
    // Declared after the texture, so that it goes first.
    std::unique_ptr<krShader> shader;

private:
    krRunningGame& game_;
    std::unique_ptr<krVertexFormat> vertexFormat_;
    std::unique_ptr<krVertexBuffer> vertexBuffer_;
};
