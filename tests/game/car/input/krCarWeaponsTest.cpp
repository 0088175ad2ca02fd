// The weapons and items a car fires.
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krSteamLayer.h"
#include "game/car/krCarMessageClasses.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Fixture giving each test a session rig of the chosen kind and one car held by the rig's scene,
// at (0, 1, 0) in player slot 0.
class CarWeapons : public ::testing::Test
{
protected:
    explicit CarWeapons(SessionKind kind = SessionKind::Single)
        : rig(kind), car(rig.AddSceneCar({0.0f, 1.0f, 0.0f, 0.0f}, 0))
    {
    }

    // Declared before car, so the rig and its scene exist when car's initializer adds the car to
    // them.
    SessionRig rig;
    // Refers to the car the rig's scene owns, so it stays valid only as long as rig.
    krNewCar& car;
};
} // namespace

TEST_F(CarWeapons, UsingTheArmedItemFiresItAndMakesItTheLastWeapon)
{
    // The test occupant in seat 0 records every weapon index it is told to fire.
    auto* driver = krAddToScene(*rig.scene, std::make_unique<krTestOccupant>(&car, krString(u"Player1")));
    krCarInternals::Crew(car).seats[0] = driver;
    // Two weapon entries, so armed index 1 is in range.
    krCarInternals::Fields(car).settings->Weapons.resize(2);
    krCarInternals::Fields(car).weapon = 1;
    // Using the armed item makes the driver fire it, disarms the car (Weapon() -1) and stores the
    // index in lastWeapon.
    car.UseItem(1);
    EXPECT_EQ(driver->weapons, std::vector<int32_t>{1});
    EXPECT_EQ(car.Weapon(), -1);
    EXPECT_EQ(krCarInternals::Fields(car).lastWeapon, 1);
    // An item the settings lack is not used.
    krCarInternals::Fields(car).weapon = 2;
    car.UseItem(2);
    // -1 fires nothing either; armed stays 2 and lastWeapon stays 1.
    car.UseItem(-1);
    EXPECT_EQ(driver->weapons.size(), 1u);
    EXPECT_EQ(car.Weapon(), 2);
    EXPECT_EQ(krCarInternals::Fields(car).lastWeapon, 1);
}

namespace
{
// Logs each effect variable it receives, playing a part that an effect made.
class EffectVarListener : public krMessageReceiver
{
    KR_CLASS(EffectVarListener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<EffectVarListener>& messages)
    {
        messages.Handle<krUpdateEffectVar, &EffectVarListener::OnUpdateEffectVar>();
    }
    std::vector<std::pair<int32_t, std::u16string>> vars;

private:
    void OnUpdateEffectVar(krUpdateEffectVarData* data) { vars.emplace_back(data->variableId, data->value); }
};
} // namespace

TEST_F(CarWeapons, AFiredWeaponsEffectsKnowTheirOwner)
{
    // One weapon with both an attached and a free effect.
    krCarInternals::Fields(car).settings->Weapons.resize(1);
    krCarInternals::Fields(car).settings->Weapons[0].AttachedEffect = krString(u"FX\\GunA.xml");
    krCarInternals::Fields(car).settings->Weapons[0].Effect = krString(u"FX\\Gun.xml");
    krCarInternals::Body(car).SetPosition({3.0f, 4.0f, 5.0f, 0.0f});
    // Firing must add exactly one attachment to the car's model.
    const size_t attached = car.Model()->GetAttachments().size();
    car.FireWeapon(0);
    EXPECT_EQ(car.Model()->GetAttachments().size(), attached + 1);
    // The other effect is placed in the scene where the chassis is.
    auto* effect =
        dynamic_cast<krEffectSystem*>(rig.scene->GetEntity(int32_t(rig.scene->GetNextEntityId()) - 1));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFileName().View(), u"FX\\Gun.xml");
    // x 3 is the chassis position set above.
    EXPECT_EQ(effect->transform.GetTranslation().x, 3.0f);

    // An effect passes the owner on to what it made.
    auto listener = std::make_unique<EffectVarListener>();
    EffectVarListener& child = *listener;
    // Being a timed part, the listener hears what the effect passes on; pop_back at the end
    // destroys it, so child is dangling after that.
    effect->timedParts.push_back({std::move(listener), 0, nullptr, 0.0f, 0.0f, 1.0f, 1.0f});
    // The owner value is the car's entity id as decimal text, keyed by the hash of "OwnerID".
    const krString owner = krString::Format(u"%d", car.GetEntityId());
    krUpdateEffectVarData var{int32_t(HashStringW(u"OwnerID")), owner.CStr()};
    krSendMessage<krUpdateEffectVar>(*effect, var);
    ASSERT_EQ(child.vars.size(), 1u);
    EXPECT_EQ(child.vars[0].second, owner.View());
    effect->timedParts.pop_back();
}
