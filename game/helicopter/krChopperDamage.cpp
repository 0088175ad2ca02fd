// What hurts a helicopter: damage messages scaled by the difficulty and the
// helicopter's row of the damage factors, with bullet and rocket hit sounds
// and explosions; the kill with its explosion and its listeners told; the
// crash damage of the hull; and the destruction sequence of a wreck that
// sinks with an explosion every half second.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/helicopter/krChopper.h"
#include "game/world/krWorldStepper.h"
#include "game/world/makers/krWorldEntityMakers.h"

#include <cmath>

namespace
{
// The helicopter's row of the damage factors.
constexpr int32_t kChopperDamageRow = 3;
constexpr int32_t kChopperCrashDamage = 1;
constexpr int32_t kChopperBulletDamage = 3;
constexpr int32_t kChopperRocketDamage = 5;
constexpr float kChopperHitSoundNear = 500.0f;
constexpr float kChopperHitSoundFar = 2500.0f;
constexpr float kChopperCrashDelay = 0.5f;
constexpr float kChopperCrashAmount = 800.0f;
constexpr float kChopperCrashSpeed = 1200.0f;
constexpr float kChopperSinkPerFrame = 10.0f;
constexpr float kChopperExplosionInterval = 0.5f;
constexpr float kChopperWreckFloor = 20.0f;

void PlayChopperSound(krAudio* audio, const krString& file, const krVertex& at, float volume)
{
    if (audio) audio->PlayTempSound(file, at, kChopperHitSoundNear, kChopperHitSoundFar, volume, nullptr);
}

// The difficulty's scale of damage to this vehicle: easy spares the player and
// hurts the others more, hard the other way round.
float ChopperDifficultyScale(const krPropertyTable& settings, bool isPlayer)
{
    const krProperty& difficulty = settings.Get(u"Game_Difficulty");
    if (!difficulty.IsPresent()) return 1.0f;
    const int32_t level = difficulty.GetInt(1);
    if (level == 0) return isPlayer ? 0.8f : 1.25f;
    if (level == 2) return isPlayer ? 1.25f : 0.8f;
    return 1.0f;
}
} // namespace

void krChopper::OnDamageMessage(const krDamageMessageData& damage)
{
    if (health == 0.0f) return;
    // Amounts no sender can mean would leave the helicopter never dead.
    if (!std::isfinite(damage.amount)) return;
    const bool isPlayer = gameLayer && gameLayer->GetPlayerCar(0) == this;
    const float amount = damage.amount * ChopperDifficultyScale(Game().GetSettings(), isPlayer);
    timeSinceDamage = 0.0f;
    if (damage.kind == kChopperBulletDamage && !bulletHitSounds.empty())
        PlayChopperSound(Game().GetAudio(), bulletHitSounds[size_t(RandomInt()) % bulletHitSounds.size()],
                         position, 0.5f * EffectsVolumeGroup().GetVolume());
    // Without a world every factor is 0.
    const krWorldStepper* world = gameLayer ? gameLayer->GetWorld() : nullptr;
    const float scaled = world ? world->damageFactors.Scale(amount, damage.kind, kChopperDamageRow) : 0.0f;
    health = std::min(health - scaled, maxHealth);
    if (health <= 0.0f) Kill(damage.source);
    if (damage.kind == kChopperRocketDamage)
    {
        PlayChopperSound(Game().GetAudio(), krString(u"Rocket_Explosion1.wav"), position,
                         EffectsVolumeGroup().GetVolume());
        Explode();
    }
}

void krChopper::Kill(int32_t killer)
{
    health = 0.0f;
    Explode();
    // A listener may join or leave while it hears: those listed now are told.
    const std::vector<int32_t> told = listeners;
    for (const int32_t id : told)
        if (krMessageReceiver* listener = krScene::GetEntity(GetOwnerScene(), id))
        {
            krEntityKilledData kill{killer, GetEntityId()};
            krSendMessage<krEntityKilled>(*listener, kill);
        }
    hull.Disable();
}

void krChopper::Explode()
{
    krScene* scene = GetOwnerScene();
    const auto& make = WorldEntityMakers().explosion;
    if (!scene || !make) return;
    scene->AddLocalEntity(make(gameLayer ? *gameLayer : NoRunningGame(), hull.GetPosition(), 0, GetEntityId(),
                               krString(u"FX\\Explosion.xml")));
}

void krChopper::OnCollision(const krCollisionData& collision)
{
    if (collision.geometry != &hull || !collision.otherGeometry) return;
    if ((collision.otherGeometry->GetCategoryBits() & krCollisionCategory::kWorld) == 0) return;
    // On a collision worker the crash waits for the main thread, where the
    // helicopter is looked up again.
    krScene* scene = GetOwnerScene();
    const int32_t id = GetEntityId();
    const auto crash = [scene, id, self = this]
    {
        krChopper* chopper = scene ? dynamic_cast<krChopper*>(krScene::GetEntity(scene, id)) : self;
        if (chopper) chopper->Crash();
    };
    if (hull.world)
        hull.world->RunOnMainThread(crash);
    else
        crash();
}

void krChopper::Crash()
{
    if (timeSinceRespawn <= kChopperCrashDelay) return;
    const float speed = WorldVelocity().Length();
    const float ratio = speed / kChopperCrashSpeed;
    krDamageMessageData damage;
    damage.source = GetEntityId();
    damage.amount = kChopperCrashAmount * ratio * ratio;
    damage.kind = kChopperCrashDamage;
    krSendMessage<krDamageMessage>(*this, damage);
    timeSinceRespawn = 0.0f;
}

void krChopper::UpdateDestruction(float dt)
{
    if (health > 0.0f) return;
    destructionTimer -= dt;
    if (destructionTimer < 0.0f)
    {
        wreckDone = true;
        return;
    }
    position.y -= kChopperSinkPerFrame;
    if (nextExplosionTime >= destructionTimer)
    {
        nextExplosionTime -= kChopperExplosionInterval;
        Explode();
    }
    if (position.y < kChopperWreckFloor) wreckDone = true;
}
