/*
 * Runs a destroyable object's life outside the collision pass. Parameters set hit points and build
 * the pieces; damage lowers the hit points until BreakApart turns the object into its pieces.
 * BreakApart starts the debris and the ruin effects, fires the destroy hook, explosion and sound,
 * and opens a short window for passing damage on. OnUpdate runs that window down and steps the
 * debris, and OnGameReset rebuilds everything. Broken means exactly zero hit points, which
 * BreakApart and OnDamage keep.
 */
#include "game/world/objects/krDestroyableObject.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/views/krContactCar.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krWorldRender.h"

#include <memory>

krDestroyableObject::~krDestroyableObject()
{
    // These are the ruin effects the scene never took over.
    for (krRuinPiece& piece : ruinPieces)
        ReleaseRuinEffect(piece);
}

void krDestroyableObject::ReadParameters(const krPropertyTable& table)
{
    krWorldObject::ReadParameters(table);
    // Current and initial hit points both start here. With "HP" at 0 the object counts as broken
    // from load, because IsDestroyed tests for exactly zero.
    hitPoints = initialHitPoints = krFiniteParameter(table, u"HP", 0.0f);
    explodeEffect = krMountedName(table.Get(u"ExplodeEffect").GetValue(), "Explosion effect");
    ReadDestroySounds(table.Get(u"SND").GetValue());
    BuildRuins();
    BuildDebris();
    scoreType = table.Get(u"ScoreType").GetInt(-1);
    score = krFiniteParameter(table, u"Score", 0.0f);
    fallThrough = table.Get(u"FallThrough").GetInt(0) != 0;
    allowDoingDamage = table.Get(u"AllowDoingDamage").GetInt(0) != 0;
    onCollideFunction = table.Get(u"Lua:OnCollide").GetValue();
    onDestroyFunction = table.Get(u"Lua:OnDestroy").GetValue();
    onCollideFlag = table.Get(u"OnCollideFlag").GetInt(0);
    extraSteer = krFiniteParameter(table, u"ExtraSteer", 0.0f);
    cost = krFiniteParameter(table, u"Cost", 0.0f);
    // Cleared so a re-read lets the first thrown-out driver score again.
    stuntScored = false;
}

void krDestroyableObject::ReadDestroySounds(const krString& pattern)
{
    destroySounds.clear();
    const krString mounted = krMountedName(pattern, "Destroy sound");
    // The destroy-sound list is filled only when the pattern resolves to a mounted name.
    if (!mounted.IsEmpty()) ListFiles(destroySounds, mounted, true, false);
}

void krDestroyableObject::OnDamage(krDamageMessageData& damage)
{
    if (IsDestroyed()) return;
    // Any damage to a whole object releases its attached entity, even damage that leaves it
    // standing.
    if (attachedEntity) ReleaseAttachedEntity();
    // For example, 500 hit points and 200 damage leave 300. 1000 damage leaves -500, which breaks
    // the object.
    const float left = hitPoints - damage.amount;
    if (left > 0.0f)
    {
        hitPoints = left;
        return;
    }
    BreakApart(damage);
}

void krDestroyableObject::BreakApart(krDamageMessageData& damage)
{
    // This tells the sender of the damage that the hit broke the object.
    damage.destroyed = 1;
    hitPoints = 0.0f;
    collisionGeometry.Disable();
    krScene* scene = GetOwnerScene();
    // A geometry outside any world falls back to the game's physics world. With neither, the
    // debris stays inactive.
    krPhysicsWorld* physics = collisionGeometry.world ? collisionGeometry.world : Game().GetPhysicsWorld();
    if (physics)
        for (krBoxBody& piece : debrisPieces)
        {
            piece.Activate(*physics, scene, this);
            // Each piece gets a copy of the hitting contact with its own body as the other body.
            // Pieces are skipped when there is no contact geometry or no node.
            if (!damage.contact.geometry || !piece.node) continue;
            // The hitting body pushes every piece from the first step.
            krContact push = damage.contact;
            push.otherBody = &piece.body;
            physics->AddTriangleContact(push, {});
        }
    for (krRuinPiece& piece : ruinPieces)
        piece.effect.Join(scene);
    krMessageReceiver* attacker = krScene::GetEntity(scene, damage.source);
    krContactCar* car = AsContactCar(attacker);
    // Only a car counts as the breaker. A zero here keeps OnContact's collide hook from firing.
    destroyingCarId = car ? damage.source : 0;
    if (car && !onDestroyFunction.IsEmpty()) car->RaiseCarEvent(onDestroyFunction.ToUtf8().c_str(), {});
    if (!explodeEffect.IsEmpty() && WorldEntityMakers().explosion)
    {
        const krVertex at = transform ? transform->GetTranslation() : krVertex{};
        std::unique_ptr<krMessageReceiver> explosion =
            WorldEntityMakers().explosion(Game(), {at.x, at.y, at.z, 0.0f}, 0, damage.source, explodeEffect);
        if (explosion)
        {
            // The attacker's id, as a decimal string, is set as the explosion's owner variable.
            const krString owner = krString::Format(u"%d", damage.source);
            krUpdateEffectVarData variable{EffectVarOwnerId(), owner.CStr()};
            krSendMessage<krUpdateEffectVar>(*explosion, variable);
            // It lives on this machine alone: an id that peers do not count.
            if (scene) scene->AddLocalEntity(std::move(explosion));
        }
    }
    if (plugin) plugin->Disable(worldRender ? worldRender->GetLayer() : nullptr);
    PlayDestroySound();
    // This opens the window for passing damage on. OnUpdate takes the countdown 3, 2, 1, 0, then
    // -1, and OnContact passes damage while it is 0 or more.
    contactCountdown = kContactSteps;
    lastCarId = damage.source;
}

void krDestroyableObject::PlayDestroySound() const
{
    if (destroySounds.empty()) return;
    // A random index is taken modulo the list size, so it always falls inside the list.
    const krString& file = destroySounds[size_t(RandomInt()) % destroySounds.size()];
    krAudio* audio = Game().GetAudio();
    if (!audio) return;
    const krVertex at = transform ? transform->GetTranslation() : krVertex{};
    audio->PlayTempSound(file, {at.x, at.y, at.z, 0.0f}, kSoundMinDistance, kSoundMaxDistance,
                         EffectsVolumeGroup().GetVolume(), nullptr);
}

void krDestroyableObject::OnUpdate(const krUpdateData& update)
{
    if (!IsDestroyed()) return;
    // Any count below 0 means the same; it stops at -1.
    if (contactCountdown >= 0) --contactCountdown;
    // Pieces of an object that started without hit points were never set
    // going, so they stay where the level put them.
    for (krBoxBody& piece : debrisPieces)
        if (piece.physicsWorld) piece.Step(update.stepTime);
}

void krDestroyableObject::OnGameReset()
{
    krWorldObject::OnGameReset();
    hitPoints = initialHitPoints;
    splashed = false;
    ReleasePieces();
    BuildRuins();
    BuildDebris();
    // Pieces are released before they are rebuilt so old ruin effects go. Collision comes back,
    // and both hook flags clear so they can fire again.
    collisionGeometry.Enable();
    stuntScored = false;
    onCollideFired = false;
}
