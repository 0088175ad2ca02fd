#pragma once
// An effect component that shows an object flying apart: on entering the scene
// it takes a random mesh from its container and throws every sub-mesh whose
// name does not begin with "RUIN" (any letter case) away from the mesh's
// origin with a random speed, spin and constant acceleration; the "RUIN"
// pieces stay where the object stood. Each step moves and turns the pieces
// inside the mesh, in the mesh's axes, without physics. The sub-mesh
// properties "LVelScale" and "AVelScale" scale a piece's throw and spin.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/mesh/krMeshContainer.h"

#include <cstdint>
#include <vector>

class krRunningGame;

struct krSubMesh;

class krExplodingMesh : public krAdvancedMesh, public krXmlElementHandler
{
    KR_CLASS(krExplodingMesh, krAdvancedMesh)
public:
    static void DeclareMessages(krMessageDeclarer<krExplodingMesh>& messages)
    {
        messages.Handle<krSceneAdd, &krExplodingMesh::OnSceneAdd>();
        messages.Handle<krManualUpdate, &krExplodingMesh::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krExplodingMesh::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krExplodingMesh::OnUpdateEffectVar>();
        messages.Handle<krVisTest, &krExplodingMesh::OnVisTest>();
        messages.Handle<krRender, &krExplodingMesh::OnRender>();
    }

    // Each component is drawn between min and max.
    struct Range
    {
        krVertex min;
        krVertex max;
    };
    // One flying sub-mesh of the current mesh.
    struct Piece
    {
        krSubMesh* subMesh = nullptr;
        // World axes, units per second.
        krVertex velocity;
        // Axis times rate, radians per second, in the mesh's axes.
        krVertex angularVelocity;
        krVertex acceleration;
    };

    // The block of constants falls back to the world's (none without a game).
    // Lit by the world of that game.
    explicit krExplodingMesh(krRunningGame& game);

    // ExplodingMesh: Container; Gravity, VelocityScale, VelocityAdd,
    // AngularVelocityScale: x0, y0, z0 (the minimum), x1, y1, z1 (the maximum).
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // The settings only: a copy never shares a mesh or pieces.
    std::unique_ptr<krMessageReceiver> Clone() override;

    // Picks the mesh and throws its pieces (the pieces of an earlier entry go
    // first), then adds the sub-entities.
    virtual void OnSceneAdd(const uint8_t& payload);
    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnUpdateOrientation(krUpdateOrientationData& placement);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData&) {}
    virtual void OnVisTest(krVisTest& test);
    virtual void OnRender(const krRenderContext& render);

    // The fixed axis every piece spins about, scaled per axis by its draw.
    static krVertex SpinAxis();
    const std::vector<Piece>& GetPieces() const { return pieces_; }

    krMeshContainerLink container;
    Range gravity;
    Range velocityScale;
    Range velocityAdd;
    Range angularVelocityScale;

private:
    krRunningGame& game_;
    void ThrowPiece(krSubMesh& subMesh);

    std::vector<Piece> pieces_;
};
