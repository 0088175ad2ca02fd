/*
 * Tests the registration table, FormatHudNumber, and the player-facing HUD functions for speed,
 * RPM, gear, boost, steer, bonus message and the Skarvol pair. CarHud builds a driving rig with
 * one car, puts it in slot 0 of a HudTestGame with slot 1 empty, and loads a small language table.
 * Its helpers send one message to the named prototype and return the filled payload. Value presets
 * -7 and Text presets "as it came", so a function that declines to answer leaves a visible marker.
 * Most cases change one car internal through krCarInternals and read the answer back.
 */
#include "game/hud/krPlayerValueFuncs.h"

#include "engine/menu/krMenuFunc.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/aids/krCarBonusSystem.h"
#include "game/hud/krHudFunctionSupport.h"
#include "game/hud/krRacingHudFunctions.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/hud/krHudTestRig.h"
#include "tests/support/krLanguageTestFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

// The HUD's game with one local player in the test car (in its world), a second slot
// without one, and the gear names and formats in the language table.
struct CarHud
{
    CarHud()
    {
        // Registration must come before any lookup by name; the null second slot is what
        // PlayerIndex 1 finds.
        RegisterRacingHudFunctions();
        game.cars = {car, nullptr};
    }

    // The payload is value-initialized, so any field the function leaves alone keeps its default:
    // the colour tests below see {1,1,1,1}. A missing prototype fails the expectation but still
    // returns the untouched record.
    template <class M> typename M::Payload Ask(const char16_t* function, krPropertyTable properties = {})
    {
        typename M::Payload record{};
        record.properties = std::move(properties);
        krMessageReceiver* prototype = FindMenuFuncByName(krString(function));
        EXPECT_NE(prototype, nullptr) << Narrow(function);
        if (prototype) krSendMessage<M>(*prototype, record);
        return record;
    }
    float Value(const char16_t* function, krPropertyTable properties = {}, float preset = -7.0f)
    {
        krMenuValueData record;
        record.properties = std::move(properties);
        record.value = preset;
        // The named function must be registered, since the lookup result is dereferenced directly.
        krSendMessage<krMenuValue>(*FindMenuFuncByName(krString(function)), record);
        return record.value;
    }
    std::u16string Text(const char16_t* function, krPropertyTable properties = {}, const char16_t* key = u"")
    {
        krMenuTextData record;
        record.properties = std::move(properties);
        record.key = krString(key);
        record.text = krString(u"as it came");
        krSendMessage<krMenuText>(*FindMenuFuncByName(krString(function)), record);
        return std::u16string(record.text.View());
    }

    // Members are built in declaration order: car needs driving, and hud takes game by reference,
    // so each follows what it uses.
    MenuHarness harness;
    DrivingRig driving;
    krNewCar* car = &driving.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    HudTestGame game;
    krGameHUD hud{game};
    // Gear names sit at 80011 plus the gear, so -1 maps to R, 0 to N, 1 to 1st and 6 to 6th. 80014
    // (gear 3) has no entry, and Bad holds a %s that a float cannot fill.
    LanguageTestFile language{{{u"80010", u"R"},
                               {u"80011", u"N"},
                               {u"80012", u"1st"},
                               {u"80017", u"6th"},
                               {u"Steer", u"steer %.2f"},
                               {u"Bad", u"steer %s"},
                               {u"Bonus", u"+%d"}}};
};

TEST(krRacingHudFunctions, TwelvePrototypesInTableOrderEachWithItsMessagesInOrder)
{
    RegisterRacingHudFunctions();
    // Each row pairs a prototype name with the message ids it handles, in the order OwnIds reports
    // them. Row i must also match kRacingHudFunctionIds[i].
    const std::vector<std::pair<const char16_t*, std::vector<int32_t>>> table = {
        {u"krMenuRotator", {krMenuBeginRender::ClassId, krMenuEndRender::ClassId}},
        {u"krMenuPosition", {krMenuPos::ClassId}},
        {u"krPlayerSpeed", {krMenuText::ClassId, krMenuValue::ClassId}},
        {u"krPlayerRPM", {krMenuText::ClassId, krMenuValue::ClassId}},
        {u"krPlayerGear", {krMenuColor::ClassId, krMenuText::ClassId, krMenuValue::ClassId}},
        {u"krPlayerBoost", {krMenuValue::ClassId, krMenuColor::ClassId}},
        {u"krPlayerMap",
         {krMenuPos::ClassId, krMenuColor::ClassId, krMenuImage::ClassId, krMenuBeginRender::ClassId,
          krMenuEndRender::ClassId}},
        {u"krPlayerPowerMove", {krMenuValue::ClassId, krMenuColor::ClassId}},
        {u"krPlayerSteer", {krMenuText::ClassId, krMenuValue::ClassId}},
        {u"krCarBonusMessage", {krMenuText::ClassId}},
        {u"krSkarvolSteerFunc", {krMenuColor::ClassId, krMenuValue::ClassId}},
        {u"krSkarvolScoreFunc", {krMenuText::ClassId}},
    };
    ASSERT_EQ(table.size(), kRacingHudFunctionIds.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        const krString name(table[i].first);
        krMessageReceiver* prototype = FindMenuFuncByName(name);
        ASSERT_NE(prototype, nullptr) << Narrow(name.View());
        EXPECT_EQ(prototype->GetClassId(), kRacingHudFunctionIds[i]);
        EXPECT_EQ(prototype->GetClassName().View(), name.View());
        EXPECT_TRUE(prototype->IsKindOf(prototype->GetClassId()));
        const auto ids = prototype->GetMessageMap()->OwnIds();
        EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), table[i].second) << Narrow(name.View());
    }
    // A second load makes nothing new.
    krMessageReceiver* speed = FindMenuFuncByName(krString(u"krPlayerSpeed"));
    // Comparing pointers shows the existing prototype was kept rather than replaced.
    RegisterRacingHudFunctions();
    EXPECT_EQ(FindMenuFuncByName(krString(u"krPlayerSpeed")), speed);
}

TEST(krPlayerSpeed, SpeedValueAndTextFromTheChassisVelocity)
{
    CarHud rig;
    struct Case
    {
        krVertex velocity;
        float value;
        const char16_t* text;
    };
    // Speed is 0.27 times the velocity's length. Velocity (3,4) has length 5, so it gives 1.35
    // with text "1"; 100 gives 27.
    for (const Case c : {Case{{3, 4, 0, 0}, 1.35f, u"1"}, Case{{100, 0, 0, 0}, 27.0f, u"27"},
                         Case{{0, 0, 0, 0}, 0.0f, u"0"}})
    {
        krCarInternals::Body(*rig.car).SetLinearVelocity(c.velocity);
        EXPECT_FLOAT_EQ(rig.Value(u"krPlayerSpeed"), c.value);
        EXPECT_EQ(rig.Text(u"krPlayerSpeed"), c.text);
    }
}

TEST(krPlayerSpeed, PlayerIndexPicksTheSlotAndOutOfRangeFindsNoCar)
{
    CarHud rig;
    krCarInternals::Body(*rig.car).SetLinearVelocity({100, 0, 0, 0});
    struct Case
    {
        const char16_t* index; // null: absent
        bool hasCar;
    };
    // An absent or unparsable index reads slot 0. Index 1 is the empty slot, and -1 and 4 fall
    // outside the two slots. With no car the value keeps -7, while the text becomes "0".
    for (const Case c : {Case{nullptr, true}, Case{u"0", true}, Case{u"abc", true}, Case{u"1", false},
                         Case{u"-1", false}, Case{u"4", false}})
    {
        const krPropertyTable properties =
            c.index ? HudAttributes({{u"PlayerIndex", c.index}}) : krPropertyTable();
        EXPECT_EQ(rig.Value(u"krPlayerSpeed", properties), c.hasCar ? 27.0f : -7.0f)
            << (c.index ? Narrow(c.index) : "absent");
        EXPECT_EQ(rig.Text(u"krPlayerSpeed", properties), c.hasCar ? u"27" : u"0");
    }
}

TEST(krPlayerRPM, TextRoundsTheValueToAWholeNumber)
{
    CarHud rig;
    struct Case
    {
        float rpm;
        const char16_t* text;
    };
    // 87.6 and 87.4 show that the text rounds to nearest, while the value is the raw
    // engineRpmValues[0].
    for (const Case c : {Case{87.6f, u"88"}, Case{87.4f, u"87"}, Case{0.0f, u"0"}, Case{6500.0f, u"6500"}})
    {
        krCarInternals::Sounds(*rig.car).engineRpmValues[0] = c.rpm;
        EXPECT_EQ(rig.Value(u"krPlayerRPM"), c.rpm);
        EXPECT_EQ(rig.Text(u"krPlayerRPM"), c.text);
    }
}

TEST(krPlayerGear, GearNamesComeFromKeyEightyThousandElevenPlusTheGearAndForwardGearsAreRed)
{
    CarHud rig;
    struct Case
    {
        int32_t gear;
        const char16_t* text;
        bool red;
    };
    // Gear 3 looks up 80014, which the table lacks, so the key itself is shown. Gears 1 and 3 zero
    // the green channel; gears 6, 0 and -1 leave it at 1.
    for (const Case c : {Case{-1, u"R", false}, Case{0, u"N", false}, Case{1, u"1st", true},
                         Case{3, u"80014", true}, Case{6, u"6th", false}})
    {
        krCarInternals::Inputs(*rig.car).controls.Gear = c.gear;
        EXPECT_EQ(rig.Value(u"krPlayerGear"), float(c.gear));
        EXPECT_EQ(rig.Text(u"krPlayerGear"), c.text) << c.gear;
        const krMenuColorData colour = rig.Ask<krMenuColor>(u"krPlayerGear");
        EXPECT_EQ(colour.colour[1], c.red ? 0.0f : 1.0f) << c.gear;
    }
    // No car: the neutral name, the colour as the item put it.
    const krPropertyTable none = HudAttributes({{u"PlayerIndex", u"1"}});
    EXPECT_EQ(rig.Text(u"krPlayerGear", none), u"N");
    krMenuColorData colour;
    colour.properties = none;
    colour.colour[1] = 0.25f;
    krSendMessage<krMenuColor>(*FindMenuFuncByName(krString(u"krPlayerGear")), colour);
    EXPECT_EQ(colour.colour[1], 0.25f);
}

TEST(krPlayerBoost, BoostAndSteerReadOnlyAKrNewCar)
{
    CarHud rig;
    krCarInternals::Aids(*rig.car).boostAmount = 0.5f;
    krCarInternals::Aids(*rig.car).steerValue = -0.25f;
    EXPECT_EQ(rig.Value(u"krPlayerBoost"), 0.5f);
    EXPECT_EQ(rig.Value(u"krPlayerSteer"), -0.25f);
    // The Steer key's "%.2f" renders -0.25 with two decimals.
    EXPECT_EQ(rig.Text(u"krPlayerSteer", {}, u"Steer"), u"steer -0.25");
    // Another entity in the car's slot.
    HudTestRecorder other;
    // HudTestRecorder fills the slot but is not a krNewCar, so boost, steer and speed all leave
    // the -7 preset.
    rig.game.cars = {&other};
    for (const char16_t* function : {u"krPlayerBoost", u"krPlayerSteer", u"krPlayerSpeed"})
        EXPECT_EQ(rig.Value(function), -7.0f) << Narrow(function);
    EXPECT_EQ(rig.Text(u"krPlayerSteer", {}, u"Steer"), u"as it came");
    // Boost and power move never colour.
    for (const char16_t* function : {u"krPlayerBoost", u"krPlayerPowerMove"})
    {
        const krMenuColorData colour = rig.Ask<krMenuColor>(function);
        // The Ask payload's default colour, all ones, comes back unchanged.
        EXPECT_EQ(std::vector<float>(colour.colour, colour.colour + 4), (std::vector<float>{1, 1, 1, 1}));
    }
}

TEST(krPlayerSteer, AFormatThatIsNotOneNumberIsShownAsItIsWithOneConsoleLine)
{
    CarHud rig;
    krCarInternals::Aids(*rig.car).steerValue = 0.5f;
    // Rendering twice with the bad format adds only one console line, so the complaint is not
    // repeated on each call.
    const size_t before = rig.harness.console.Lines().size();
    EXPECT_EQ(rig.Text(u"krPlayerSteer", {}, u"Bad"), u"steer %s");
    EXPECT_EQ(rig.Text(u"krPlayerSteer", {}, u"Bad"), u"steer %s");
    EXPECT_EQ(rig.harness.console.Lines().size(), before + 1);
}

TEST(FormatHudNumber, HostileFormatsAreShownUnformatted)
{
    MenuHarness harness;
    struct Case
    {
        std::u16string format;
        krHudNumberKind kind;
        std::u16string shown;
    };
    const std::u16string long4000(4000, u'x');
    // A format is filled only when it has one conversion matching the kind, plus any %% escapes.
    // Anything else comes back as written: %s, %n, two conversions, a lone %, a * width, a length
    // modifier, a huge width or a huge precision. A formatted result is cut to kMaxFormatLength;
    // "%999.3f" pads 2.500 with 994 spaces to 999 characters. Unformatted text stays whole,
    // however long.
    const std::vector<Case> cases = {
        {u"%.1f km", krHudNumberKind::Float, u"2.5 km"},
        {u"%d pts", krHudNumberKind::Integer, u"2 pts"},
        {u"100%% %d", krHudNumberKind::Integer, u"100% 2"},
        {u"%+05.1f", krHudNumberKind::Float, u"+02.5"},
        {u"%s", krHudNumberKind::Float, u"%s"},
        {u"%n", krHudNumberKind::Integer, u"%n"},
        {u"%d%d", krHudNumberKind::Integer, u"%d%d"},
        {u"%", krHudNumberKind::Integer, u"%"},
        {u"%d", krHudNumberKind::Float, u"%d"},
        {u"%f", krHudNumberKind::Integer, u"%f"},
        {u"%*d", krHudNumberKind::Integer, u"%*d"},
        {u"%ld", krHudNumberKind::Integer, u"%ld"},
        {u"%2000000000d", krHudNumberKind::Integer, u"%2000000000d"},
        {u"%.9999f", krHudNumberKind::Float, u"%.9999f"},
        {u"%999.3f", krHudNumberKind::Float,
         (std::u16string(994, u' ') + u"2.500").substr(0, krString::kMaxFormatLength)},
        {u"no number", krHudNumberKind::Integer, u"no number"},
        {long4000, krHudNumberKind::Float, long4000},
        {long4000 + u"%f", krHudNumberKind::Float,
         (long4000 + u"2.500000").substr(0, krString::kMaxFormatLength)},
    };
    for (const Case& c : cases)
    {
        // 2.5 rendered as an Integer shows as 2.
        const krString shown = FormatHudNumber(krString(c.format.c_str()), c.kind, 2.5);
        EXPECT_EQ(std::u16string(shown.View()), c.shown) << Narrow(c.format);
    }
}

TEST(krCarBonusMessage, ShowsThePanelMessageIDNamesInTheFormatOfKey)
{
    CarHud rig;
    const krPropertyTable text = HudAttributes({{u"Key", u"Bonus"}});
    // A null driver slot means no human driver, so the text stays as it came.
    rig.game.drivers = {nullptr};
    EXPECT_EQ(rig.Text(u"krCarBonusMessage", text), u"as it came") << "no human driver";

    krNewCar& car = rig.driving.AddSceneCar({10.0f, 5.0f, 0.0f, 0.0f});
    auto owned = std::make_unique<krHumanDriver>(rig.game);
    owned->carId = car.GetEntityId();
    krHumanDriver* driver = krAddToScene(*rig.driving.scene, std::move(owned));
    driver->BindPlayerSlot();
    rig.game.drivers = {driver};
    krCarBonusSystem* bonus = driver->GetBonusSystem();
    ASSERT_NE(bonus, nullptr);
    // Panel i holds 10 + i, so each shown number identifies the panel it came from.
    for (size_t i = 0; i < bonus->panels.size(); ++i)
        bonus->panels[i].value = 10 + int32_t(i);
    struct Case
    {
        const char16_t* id;
        const char16_t* shown;
    };
    // IDs 0, 2 and 5 pick panels 10, 12 and 15. IDs 6 and -1 pick no panel and show -1 through the
    // "+%d" format. An absent MessageID reads panel 0.
    for (const Case& c : {Case{u"0", u"+10"}, Case{u"2", u"+12"}, Case{u"5", u"+15"}, Case{u"6", u"+-1"},
                          Case{u"-1", u"+-1"}, Case{nullptr, u"+10"}})
    {
        krPropertyTable properties = text;
        if (c.id) properties.Set(krString(u"MessageID"), krString(c.id));
        EXPECT_EQ(rig.Text(u"krCarBonusMessage", properties), c.shown) << (c.id ? Narrow(c.id) : "none");
    }
    driver->Destroy(); // before the game it belongs to
}

TEST(krSkarvolScoreFunc, AnswersTheTextAndLeavesIt)
{
    CarHud rig;
    krMessageReceiver* score = FindMenuFuncByName(krString(u"krSkarvolScoreFunc"));
    krMenuTextData text;
    text.text = krString(u"kept");
    // The return value tells handled from unhandled. The score function claims krMenuText without
    // changing the text and handles no krMenuValue.
    EXPECT_EQ(krSendMessage<krMenuText>(*score, text), 1);
    EXPECT_EQ(text.text.View(), u"kept");
    krMenuValueData value;
    EXPECT_EQ(krSendMessage<krMenuValue>(*score, value), 0);
}

TEST(krSkarvolSteerFunc, ACarWithoutACharacterInTheSeatLeavesValueAndColour)
{
    CarHud rig;
    // Slot 0 holds a car with no character seated, and 3, 4 and -1 find no car at all. Each case
    // leaves the -7 preset and colour[0] at its default of 1.
    for (const char16_t* index : {u"0", u"3", u"4", u"-1"})
    {
        const krPropertyTable properties = HudAttributes({{u"PlayerIndex", index}});
        EXPECT_EQ(rig.Value(u"krSkarvolSteerFunc", properties), -7.0f);
        const krMenuColorData colour = rig.Ask<krMenuColor>(u"krSkarvolSteerFunc", properties);
        EXPECT_EQ(colour.colour[0], 1.0f);
    }
}

} // namespace
