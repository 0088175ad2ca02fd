// Settings and bindings a human driver cannot use as they are: the defaults
// hold and nothing crashes.
#include "game/ai/krHumanDriver.h"

#include "engine/core/config/krVariables.h"
#include "tests/game/ai/krHumanDriverRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{

// Each case sets "NumCameraModes" to a value no count can use, binds a driver, puts the camera in
// mode "from" and presses the change key once. From 9, the values "0", "-3" and "abc" all give 1,
// the same as (9 + 1) mod 3 with the default count in the main tests. The largest count gives 10.
// From INT_MAX the press must land on 1, not on a wrapped-around number.
TEST(krHumanDriverHostile, CameraModesOutsideTheirRangeFallBackToTheDefaults)
{
    struct Case
    {
        const char16_t* modes; // "NumCameraModes"
        // The mode the camera starts in, and the mode expected after one press of the change key.
        int32_t from, to;
    };
    for (const Case& c : {Case{u"0", 9, 1}, Case{u"-3", 9, 1}, Case{u"abc", 9, 1}, Case{u"2147483647", 9, 10},
                          Case{u"2147483647", INT_MAX, 1}})
    {
        HumanRig rig;
        krVariables.Set(krString(u"NumCameraModes"), krString(c.modes));
        krHumanDriver* driver = rig.AddHuman();
        rig.cameras[0]->mode = c.from;
        rig.PressChangeCamera(*driver);
        EXPECT_EQ(rig.cameras[0]->mode, c.to) << krString(c.modes).ToUtf8() << " from " << c.from;
    }
    // A "DefaultCam1" below zero or at INT_MAX is not taken on binding, so the camera stays in
    // mode 0.
    for (const char16_t* mode : {u"-1", u"2147483647"})
    {
        HumanRig rig;
        krVariables.Set(krString(u"DefaultCam1"), krString(mode));
        rig.AddHuman();
        EXPECT_EQ(rig.cameras[0]->mode, 0) << krString(mode).ToUtf8();
    }
}

// Passing here means not crashing. Each case drives the driver through three rounds of input, a
// change press, a 0.2 s update and both drawing passes, then a respawn and Destroy. The cases are
// player 3 in a rig with one slot, a car id naming an InputStub, an id with no entity (999), and a
// real car deleted before round 1.
TEST(krHumanDriverHostile, MissingSlotsAndCarsThatAreNoneOrGoneAreSurvived)
{
    struct Case
    {
        const char* name;
        std::function<krHumanDriver*(HumanRig&)> make;
        // Run between the first and the later steps.
        std::function<void(HumanRig&)> meanwhile = [](HumanRig&) {};
    };
    for (const Case& c :
         {
             Case{"player 3 with one slot", [](HumanRig& rig) { return rig.AddHuman(3); }},
             Case{"a car id naming a non-car",
                  [](HumanRig& rig)
                  {
                      auto* stub = krAddToScene(*rig.scene, std::make_unique<InputStub>());
                      return rig.AddHuman(0, 0, stub->GetEntityId());
                  }},
             Case{"a missing car", [](HumanRig& rig) { return rig.AddHuman(0, 0, 999); }},
             Case{"a car deleted between steps", [](HumanRig& rig) { return rig.AddHuman(); },
                  [](HumanRig& rig) { rig.scene->DeleteEntity(rig.car, true); }},
         })
    {
        SCOPED_TRACE(c.name);
        HumanRig rig;
        // Both drawing switches are on so the trail and race-path passes reach for the car,
        // whatever the case left of it.
        krVariables.Set(krString(u"CarPath"), krString(u"1"));
        krVariables.Set(krString(u"ShowNewPath"), krString(u"1"));
        krHumanDriver* driver = c.make(rig);
        krRenderContext render;
        for (int step = 0; step < 3; ++step)
        {
            // This runs once, before round 1, so round 0 still sees the car and rounds 1 and 2 do
            // not.
            if (step == 1) c.meanwhile(rig);
            rig.Input(*driver);
            rig.PressChangeCamera(*driver);
            rig.Update(*driver, 0.2f);
            for (const int32_t pass : {krHumanDriver::kTrailPass, krHumanDriver::kRacePathPass})
            {
                render.pass = pass;
                krSendMessage<krRender>(*driver, render);
            }
        }
        // The respawn and Destroy come after the loop, so teardown also meets the case's missing
        // or wrong car.
        krRespawnMessageData respawn{};
        krSendMessage<krRespawnMessage>(*driver, respawn);
        driver->Destroy();
    }
}

} // namespace
