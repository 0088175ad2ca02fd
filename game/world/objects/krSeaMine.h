#pragma once
// A mine that floats free as a heavy physics sphere for cars to push. Pushed
// into a target (a world object whose "OnReceiveCollideFlag" is exactly 0x20)
// it explodes and runs "SeaMineSuccess()"; left alone for 15 seconds after a
// car last touched it, it explodes by itself and runs "SeaMineDestroyed()".
// Whatever it bumps into that is not a car takes 1000 damage. An exploded
// mine is neither drawn nor touched until a game reset puts it back.
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/objects/krWorldObject.h"

#include <cstdint>

class krSeaMine : public krWorldObject
{
    KR_CLASS(krSeaMine, krWorldObject)
public:
    static constexpr float kMass = 5000.0f;
    // So long that the mine never explodes by itself before a car touches it.
    static constexpr float kIdleSeconds = 1.0e15f;
    static constexpr float kArmedSeconds = 15.0f;
    static constexpr int32_t kTargetFlag = 0x20;
    static constexpr float kDefaultFriction = 1e12f;
    static constexpr float kPassedDamage = 1000.0f;
    // World-object bodies, meeting the level's static objects and each other.
    static constexpr uint32_t kCategory = krCollisionCategory::kBody;
    static constexpr uint32_t kCollides = krCollisionCategory::kWorld | krCollisionCategory::kBody;

    static void DeclareMessages(krMessageDeclarer<krSeaMine>& messages)
    {
        messages.Handle<krSceneAdd, &krSeaMine::OnSceneAdd>();
        messages.Handle<krSceneDel, &krSeaMine::OnSceneDel>();
        messages.Handle<krUpdate, &krSeaMine::OnUpdate>();
        messages.Handle<krVisTest, &krSeaMine::OnVisTest>();
        messages.Handle<krRender, &krSeaMine::OnRender>();
        messages.Handle<krGameReset, &krSeaMine::OnGameReset>();
        messages.Handle<krContact, &krSeaMine::OnContact>();
    }

    // The body belongs to the game's physics world, disabled until the mine
    // enters the scene; without a world the mine never moves.
    explicit krSeaMine(const krGameWorldAccess& game);
    // The sphere leaves the body; then both go.
    ~krSeaMine() override;

    // Reads no parameter: the body's mass is set, that is all.
    void ReadParameters(const krPropertyTable& parameters) override;
    // The sphere is sized by the object's box and joins the world; the body
    // starts at the level's place.
    void OnSceneAdd() override;
    void OnSceneDel() override;
    // The destroyed look at the body's place, unless exploded.
    void OnVisTest(krVisTest& test) override;
    // Back at the level's place (keeping its velocity), idle and visible.
    void OnGameReset() override;
    // Follows the body, damps its drift a little, counts down.
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnRender() {}
    // Friction, the target, the arming by cars and the damage it passes on.
    virtual void OnContact(krContact& contact);

    // "FX\SeaMineExplode.XML" at the mine's place.
    void Explode();

    krBody body;
    krSphereGeometry sphere{1.0f};
    // The body's place, copied every update; drawn and exploded there.
    krMatrix34 currentTransform = krMatrix34::Identity;
    // Written under the world's contact lock by contacts.
    float explodeTimer = kIdleSeconds;
    bool succeeded = false;
};
