#pragma once
// The scene's one car-shadow entity: draw records (vertex ranges of one
// dynamic buffer, each with its texture bound as the world's "DecalTexture")
// drawn in every pass of its shader and emptied at the frame's end, a probe
// ray of 500 units whose nearest hit it keeps, and a probe box that gathers
// up-facing world triangles. Nothing fills the records or enables the probes,
// so it draws nothing; its ray sits disabled in the physics world while the
// shadow is in a scene.
//
// Scene, reset and render messages arrive on the main thread; contacts on the
// collision workers, whose lists take a lock and are emptied every frame.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/decals/krDecalTriangles.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

class krRunningGame;
class krTexture;
class krVertexBuffer;
class krVertexFormat;

struct krShadowDrawRecord
{
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    krTexture* texture = nullptr; // not owned
};

class krDecalCarShadow : public krMessageReceiver
{
    KR_CLASS(krDecalCarShadow, krMessageReceiver)
public:
    static constexpr int32_t kVertexCount = 768;
    static constexpr float kRayLength = 500.0f;
    static constexpr uint32_t kProbeCategory = 16;
    static constexpr uint32_t kProbeCollide = 1;
    // n . up must exceed this for a triangle to be gathered.
    static constexpr float kMinUpFacing = 0.2f;

    static void DeclareMessages(krMessageDeclarer<krDecalCarShadow>& messages)
    {
        messages.Handle<krSceneAdd, &krDecalCarShadow::OnSceneAdd>();
        messages.Handle<krSceneDel, &krDecalCarShadow::OnSceneDel>();
        messages.Handle<krGameReset, &krDecalCarShadow::OnGameReset>();
        messages.Handle<krRender, &krDecalCarShadow::OnRender>();
        messages.Handle<krPostRender, &krDecalCarShadow::OnPostRender>();
        messages.Handle<krContact, &krDecalCarShadow::OnContact>();
        messages.Handle<krTriangleContact, &krDecalCarShadow::OnTriangleContact>();
    }

    // session: the game whose world parameters the shadow binds; not owned.
    explicit krDecalCarShadow(krRunningGame* session);
    ~krDecalCarShadow() override;

    // The ray joins the physics world of the scene's owner, or leaves it.
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnGameReset();
    // In a pass of the shader's style: binds format, buffer and shader, then
    // each record's texture and range. Without a shader nothing is touched.
    virtual void OnRender(const krRenderContext& render);
    // The frame's end: the records and the gathered contacts go.
    virtual void OnPostRender();
    // Keeps the ray's nearest hit; the contact stays physical.
    virtual void OnContact(krContact& contact);
    // The probe box gathers triangles facing up by more than kMinUpFacing and
    // refuses every contact; a contact of any other geometry only marks
    // rayTouchedMesh.
    virtual void OnTriangleContact(krTriangleContactData& contact);

    struct Hit
    {
        krVertex position;
        float distance = std::numeric_limits<float>::max();
    };
    Hit GetHit() const;
    krVertexBuffer* GetVertexBuffer() const { return vertexBuffer_.get(); }
    krVertexFormat* GetVertexFormat() const { return vertexFormat_.get(); }

    krRunningGame* const session;
    krBoxGeometry box{{1.0f, 1.0f, 1.0f}};
    krRayGeometry ray{1.0f};
    krShaderParams params;
    std::unique_ptr<krShader> shader;
    uint32_t decalTextureParam = 0;
    int32_t vertexCursor = 0;
    std::vector<krShadowDrawRecord> drawRecords;
    krGuardedList<krTriangleCorners> groundTriangles;
    std::atomic<bool> rayTouchedMesh = false;

private:
    krShaderParams* WorldParams() const;

    std::unique_ptr<krVertexFormat> vertexFormat_;
    std::unique_ptr<krVertexBuffer> vertexBuffer_;
    mutable std::mutex hitLock_;
    Hit hit_;
};
