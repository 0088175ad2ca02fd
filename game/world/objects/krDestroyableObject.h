#pragma once
// A level object with hit points that breaks apart when they run out: its
// collision goes, the nodes of its mesh's destroyed look become ruin pieces
// (which stay, and may start an effect) and debris pieces (loose boxes that
// fly off), an explosion and a sound play, its light plug-in goes dark and a
// script hook runs for the car that broke it. It passes damage on to what it
// touches, scores the first thrown-out driver that hits it, and can light
// another object's effect once a car has broken it. A game reset makes it
// whole again.
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/world/objects/krBoxBody.h"
#include "game/world/objects/krWorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krWorldMeshNode;

// A node of the destroyed look named RUIN...: it stays where the object
// stood and may carry an effect that starts when the object breaks.
struct krRuinPiece
{
    const krWorldMeshNode* node = nullptr;
    krVertex boundsCentre;
    krVertex boundsHalfSize;
    // The object's transform times the node's.
    krMatrix34 transform = krMatrix34::Identity;
    // None when the node names none; in the scene once the object broke.
    krKeptEntity<krMessageReceiver> effect;
};

class krDestroyableObject : public krWorldObject
{
    KR_CLASS(krDestroyableObject, krWorldObject)
public:
    // Damage that a broken object and a debris piece pass on.
    static constexpr float kPassedDamage = 1000.0f;
    // Steps (after the one of a car contact or the break) in which damage is
    // passed on.
    static constexpr int32_t kContactSteps = 3;
    // Squared distance from every player camera past which AI cars are left
    // out: 1000 units.
    static constexpr float kFarCarDistanceSquared = 1000000.0f;
    static constexpr float kSoundMinDistance = 50.0f;
    static constexpr float kSoundMaxDistance = 500.0f;

    static void DeclareMessages(krMessageDeclarer<krDestroyableObject>& messages)
    {
        messages.Handle<krSceneAdd, &krDestroyableObject::OnSceneAdd>();
        messages.Handle<krSceneDel, &krDestroyableObject::OnSceneDel>();
        messages.Handle<krUpdate, &krDestroyableObject::OnUpdate>();
        messages.Handle<krVisTest, &krDestroyableObject::OnVisTest>();
        messages.Handle<krCollisionCull, &krDestroyableObject::OnCollisionCull>();
        messages.Handle<krTriangleContact, &krDestroyableObject::OnTriangleContact>();
        messages.Handle<krContact, &krDestroyableObject::OnContact>();
        messages.Handle<krDamageMessage, &krDestroyableObject::OnDamage>();
        messages.Handle<krGameReset, &krDestroyableObject::OnGameReset>();
    }

    // What the scene never took of the pieces is released with them.
    ~krDestroyableObject() override;

    // The world object's parameters, "HP", "ExplodeEffect", "SND", the
    // pieces, then the scoring, hook and value parameters.
    void ReadParameters(const krPropertyTable& parameters) override;
    // Whole: as every world object. Broken: the pieces, each by its own box.
    void OnVisTest(krVisTest& test) override;
    void OnSceneAdd() override {}
    // The pieces and their effects go.
    void OnSceneDel() override;
    // Whole again with fresh pieces; the hooks may fire again.
    void OnGameReset() override;
    // Broken: the countdown runs down and the activated debris moves.
    virtual void OnUpdate(const krUpdateData& update);
    // The first thrown-out driver scores (and may fall through).
    virtual void OnTriangleContact(krTriangleContactData& contact);
    // AI cars far from every player camera, and other destroyable objects
    // when this one does no damage, are left out.
    virtual void OnCollisionCull(krCollisionCullData& cull);
    // The collide hook, car contacts (which push only the debris) and the
    // damage passed on.
    virtual void OnContact(krContact& contact);
    // Hit points down; at none the object breaks.
    virtual void OnDamage(krDamageMessageData& damage);

    // The pieces of the destroyed look's first detail level: ruins with their
    // effects placed but not playing, inactive debris.
    void BuildRuins();
    void BuildDebris();
    void ReleasePieces();

    bool IsDestroyed() const { return hitPoints == 0.0f; }

    float hitPoints = 0.0f;
    float initialHitPoints = 0.0f;
    std::vector<krBoxBody> debrisPieces;
    std::vector<krRuinPiece> ruinPieces;
    int32_t lastCarId = 0;
    // Set to kContactSteps by a car contact and by the break; runs down
    // while broken; damage is passed on while it is 0 or more.
    int32_t contactCountdown = 0;
    krString explodeEffect;
    krStringArray destroySounds;
    float score = 0.0f;
    int32_t scoreType = -1;
    float extraSteer = 0.0f;
    // Tested and set under the world's contact lock.
    bool stuntScored = false;
    bool fallThrough = false;
    bool allowDoingDamage = true;
    bool onCollideFired = false;
    // The entity id of the car that broke it, looked up whenever it is
    // needed (the car may have gone since); 0 when the breaker was no car.
    int32_t destroyingCarId = 0;
    krString onCollideFunction;
    int32_t onCollideFlag = 0;
    krString onDestroyFunction;
    // Set by the ocean at the first splash of a debris piece, under the
    // world's contact lock.
    bool splashed = false;
    float cost = 0.0f;

private:
    // The mesh's destroyed look, or null when it has none.
    const std::vector<krWorldMeshNode>* DestroyedNodes() const;
    void ReadDestroySounds(const krString& pattern);
    void BreakApart(krDamageMessageData& damage);
    void PlayDestroySound() const;
    // The node's effect when it names one ("Entity" "EffectSystem"), its
    // offset from "OffsetX/Y/Z" or, with "PosOffset" "BoxCenter", the box's
    // centre; null otherwise.
    std::unique_ptr<krMessageReceiver> MakeNodeEffect(const krWorldMeshNode& node);
    void ReleaseRuinEffect(krRuinPiece& piece);
    void SubmitPiece(const krWorldMeshNode& node, int32_t list, const krVertex& centre,
                     const krVertex& halfSize, const krMatrix34* pieceTransform, const krCamera& camera);
};
