// The broken look of a destroyable object, made from the nodes of its mesh's
// last variant: nodes named RUIN... stay as ruin pieces, the others fly off
// as debris boxes. Made at load and at every reset, drawn once broken.
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krWorldMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace
{
bool IsRuinNode(const krWorldMeshNode& node)
{
    return node.name.StartsWithW(u"RUIN");
}

size_t CountRuinNodes(const std::vector<krWorldMeshNode>* nodes)
{
    // A null list counts as zero ruins, so callers can size their piece lists before checking for
    // nodes.
    return nodes ? size_t(std::count_if(nodes->begin(), nodes->end(), IsRuinNode)) : 0;
}

// The world box of a node's box placed by the transform.
void PlaceNodeBox(const krWorldMeshNode& node, const krMatrix34& transform, krVertex& centre,
                  krVertex& halfSize)
{
    // The centre goes through the full transform, including translation.
    centre = transform.TransformPoint(node.boxCentre);
    // w is cleared so the centre stays a plain 3D point.
    centre.w = 0.0f;
    const float half[3] = {node.boxHalfSize.x, node.boxHalfSize.y, node.boxHalfSize.z};
    float world[3] = {};
    // Each world half-extent sums the absolute rotation entries times the local half-sizes, giving
    // an axis-aligned box that encloses the rotated one. For a quarter turn about z (rows 0,-1,0 /
    // 1,0,0 / 0,0,1), half-sizes (2,1,0.5) become (1,2,0.5).
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            world[row] += std::fabs(transform.m[row][column]) * half[column];
    halfSize = {world[0], world[1], world[2], 0.0f};
}
} // namespace

const std::vector<krWorldMeshNode>* krDestroyableObject::DestroyedNodes() const
{
    // A mesh without a variant, or whose last variant has no detail level,
    // has no pieces.
    if (!mesh || mesh->variants.empty() || mesh->variants.back().empty()) return nullptr;
    // This is the first detail level of the last variant.
    return &mesh->variants.back().front();
}

std::unique_ptr<krMessageReceiver> krDestroyableObject::MakeNodeEffect(const krWorldMeshNode& node)
{
    const krPropertyTable& table = node.parameters;
    if (!table.Get(u"Entity").GetValue().EqualsW(u"EffectSystem")) return nullptr;
    const krString& fileName = table.Get(u"FileName").GetValue();
    // An empty file name passes through. A non-empty one that resolves to no mounted name gives no
    // effect.
    if (!fileName.IsEmpty() && krMountedName(fileName, "Effect name").IsEmpty()) return nullptr;
    const krWorldEntityMakers& makers = WorldEntityMakers();
    if (!makers.attachedEffect) return nullptr;
    // Without "PosOffset" "BoxCenter" the maker gets no placement matrix.
    if (!table.Get(u"PosOffset").GetValue().EqualsW(u"BoxCenter"))
        return makers.attachedEffect(Game(), fileName, table, nullptr);
    const krMatrix34 atBoxCentre = krMatrix34::FromRotation(krMatrix33::Identity, node.boxCentre);
    return makers.attachedEffect(Game(), fileName, table, &atBoxCentre);
}

void krDestroyableObject::ReleaseRuinEffect(krRuinPiece& piece)
{
    piece.effect.Reset();
}

void krDestroyableObject::BuildRuins()
{
    const std::vector<krWorldMeshNode>* nodes = DestroyedNodes();
    const size_t count = CountRuinNodes(nodes);
    // When shrinking, the trailing pieces' effects are released before the pieces are popped. The
    // resize below then only grows the list, with default pieces.
    while (ruinPieces.size() > count)
    {
        ReleaseRuinEffect(ruinPieces.back());
        ruinPieces.pop_back();
    }
    ruinPieces.resize(count);
    if (!nodes) return;
    const krMatrix34 place = transform ? *transform : krMatrix34::Identity;
    size_t i = 0;
    for (const krWorldMeshNode& node : *nodes)
    {
        if (!IsRuinNode(node)) continue;
        krRuinPiece& piece = ruinPieces[i++];
        // A reused slot may still hold the effect from an earlier build, so it is released before
        // the new one is made.
        ReleaseRuinEffect(piece);
        piece.node = &node;
        piece.transform = place * node.localTransform;
        PlaceNodeBox(node, piece.transform, piece.boundsCentre, piece.boundsHalfSize);
        piece.effect.Reset(MakeNodeEffect(node));
        if (!piece.effect) continue;
        krUpdateOrientationData placement{};
        placement.transform = piece.transform;
        // The effect is placed now but not joined to the scene; that happens when the object
        // breaks.
        krSendMessage<krUpdateOrientation>(*piece.effect.Get(), placement);
    }
}

void krDestroyableObject::BuildDebris()
{
    const std::vector<krWorldMeshNode>* nodes = DestroyedNodes();
    // Every node that is not a ruin becomes debris. For example, 7 nodes with 2 named RUIN... give
    // 5 debris pieces.
    const size_t count = nodes ? nodes->size() - CountRuinNodes(nodes) : 0;
    // Records are plain: a grown list holds fresh inactive ones.
    debrisPieces.resize(count);
    if (!nodes) return;
    size_t i = 0;
    for (const krWorldMeshNode& node : *nodes)
    {
        if (IsRuinNode(node)) continue;
        krBoxBody& piece = debrisPieces[i++];
        piece.node = &node;
        // A piece that already carries an entity keeps it and gets only its node pointer
        // refreshed.
        if (piece.attachedEntity) continue;
        // The box body places it whenever it moves.
        piece.attachedEntity.Reset(MakeNodeEffect(node));
    }
}

void krDestroyableObject::ReleasePieces()
{
    for (krRuinPiece& piece : ruinPieces)
        ReleaseRuinEffect(piece);
    ruinPieces.clear();
    debrisPieces.clear();
}

void krDestroyableObject::OnSceneDel()
{
    krWorldObject::OnSceneDel();
    ReleasePieces();
}

void krDestroyableObject::OnVisTest(krVisTest& test)
{
    if (!IsDestroyed())
    {
        krWorldObject::OnVisTest(test);
        return;
    }
    // Passes at kFirstShadowPass + 2 or later, and tests without a camera, draw no pieces.
    if (test.passKey >= kFirstShadowPass + 2 || !test.camera) return;
    // Only the first shadow pass uses list 1. kFirstShadowPass + 1 and every earlier pass use list
    // 0.
    const int32_t list = test.passKey == kFirstShadowPass ? 1 : 0;
    for (krRuinPiece& piece : ruinPieces)
        if (piece.node)
            SubmitPiece(*piece.node, list, piece.boundsCentre, piece.boundsHalfSize, &piece.transform,
                        *test.camera);
    // Debris never set going has no place of its own to be drawn at.
    for (krBoxBody& piece : debrisPieces)
        if (piece.node && piece.physicsWorld)
            SubmitPiece(*piece.node, list, piece.boundsCentre, piece.boundsHalfSize, &piece.transform,
                        *test.camera);
    // The object is reported visible with render cleared, because its pieces were submitted here
    // directly.
    test.visible = 1;
    test.render = 0;
}

void krDestroyableObject::SubmitPiece(const krWorldMeshNode& node, int32_t list, const krVertex& centre,
                                      const krVertex& halfSize, const krMatrix34* pieceTransform,
                                      const krCamera& camera)
{
    // Each piece is culled by its own world box against the camera before its instances are
    // submitted.
    if (!camera.IsBoxVisible({centre, halfSize})) return;
    SubmitNodeInstances(node, list, pieceTransform);
}
