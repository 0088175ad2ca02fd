// Effect files with action triggers, from the fuzzer: the effect reads the file
// into its triggers, whose settings stay finite and whose copies equal them;
// the effect then enters a scene with a physics world beside a local player's
// car, so that the triggers' touches, actions and spawned effects run once.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/missions/events/krActionTrigger.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace
{
class PlayerCarGame : public TestRunningGame
{
public:
    bool IsPlayerCar(int32_t) const override { return true; }
};

bool FiniteDirection(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.w == 0.0f;
}

void CheckPart(krActionTrigger& part)
{
    FUZZ_CHECK(std::isfinite(part.timeToLive) && std::isfinite(part.autoDestroy));
    FUZZ_CHECK(std::isfinite(part.triggerDelay) && FiniteDirection(part.posOffset));
    const float radius = part.GetSphere().GetRadius();
    FUZZ_CHECK(std::isfinite(radius) && radius >= 0.0f);
    for (const krActionTrigger::ActionEntry& action : part.actions)
        FUZZ_CHECK(action.code >= krActionTrigger::kSpawnEffect && action.code <= 4);
    std::unique_ptr<krMessageReceiver> copy(part.Clone());
    auto& clone = static_cast<krActionTrigger&>(*copy);
    FUZZ_CHECK(clone.actions.size() == part.actions.size() && clone.ownerId == 0);
    FUZZ_CHECK(clone.GetSphere().GetRadius() == radius && clone.timeToLive == part.timeToLive);
}

// A box at the origin on the category the sphere meets.
class Car : public krMessageReceiver
{
    KR_CLASS(Car, krMessageReceiver)
public:
    explicit Car(krPhysicsWorld& world) : world_(world)
    {
        box.receiver = this;
        box.SetCategoryBits(0x4);
        world_.AddGeometry(&box);
    }
    ~Car() override { world_.RemoveGeometry(&box); }

    krPhysicsWorld& world_;
    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterActionTriggerElement();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    files.Put(u"FX\\Fuzz.xml", text);
    PlayerCarGame game;
    TestWorldOwner owner;
    krNetScene scene;
    scene.SetSceneReceiver(&owner);
    scene.AddEntity(std::make_unique<Car>(owner.world));
    auto effectOwned = std::make_unique<krEffectSystem>(game, krString(u"FX\\Fuzz.xml"), true);
    auto* effect = effectOwned.get();
    for (const krEffectSystem::TimedPart& record : effect->timedParts)
        if (record.part && record.part->IsKindOf(krActionTrigger::ClassId))
            CheckPart(*static_cast<krActionTrigger*>(record.part.get()));
    krUpdateEffectVarData ownerText{EffectVarOwnerId(), u"7"};
    krSendMessage<krUpdateEffectVar>(*effect, ownerText);
    scene.AddEntity(std::move(effectOwned));
    owner.world.Collide();
    krStepData step{0.5f, 2.0f, 1};
    krSendMessage<krPostUpdate>(*effect, step);
    owner.world.Collide();
    return 0;
}
