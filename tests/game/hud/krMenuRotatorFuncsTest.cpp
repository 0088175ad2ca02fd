/*
 * Checks the HUD's rotator and position menu functions through their registered prototypes, using
 * property tables built by HudAttributes. A local HudTestValue object registers itself as a source
 * function for its lifetime. RotateFunc and PosFunc can then name it and get back whatever number
 * its TestValue property spells. Rotator cases read the angle back from a 12-float row-major
 * transform, taken either from Transform directly or from the sprite renderer between the begin
 * and end render messages. Position cases check which numbered x/y pair a number selects.
 */
#include "game/hud/krMenuRotatorFuncs.h"

#include "game/hud/krRacingHudFunctions.h"
#include "tests/game/hud/krHudTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{

// A source function answering "TestValue" ("nan" for a value that is no number).
class HudTestValue : public krMenuFunction
{
    KR_CLASS(HudTestValue, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<HudTestValue>& messages)
    {
        messages.Handle<krMenuValue, &HudTestValue::GetValue>();
    }
    // Construction registers the object and destruction removes it, so the name can be looked up
    // only while the object is in scope; copying is deleted, which keeps one registration per
    // object.
    HudTestValue() { RegisterMenuFunc(this); }
    ~HudTestValue() override { UnregisterMenuFunc(this); }
    HudTestValue(const HudTestValue&) = delete;
    HudTestValue& operator=(const HudTestValue&) = delete;

    void GetValue(krMenuValueData& record)
    {
        const krString text = record.properties.Get(u"TestValue").GetValue();
        // Only the exact text "nan" yields NaN; any other text goes through ToFloat.
        record.value = text.View() == u"nan" ? std::nanf("") : text.ToFloat();
    }
};

float AngleOf(const std::array<float, 12>& rows)
{
    // rows[0] and rows[4] hold the cosine and sine of the turn, so the quarter-turn matrix below
    // gives atan2(1, 0) = 90 degrees.
    return std::atan2(rows[4], rows[0]) * 180.0f / 3.14159265f;
}

TEST(krMenuRotator, TheAngleComesFromTheSourceScaleOffsetAndEngineTime)
{
    RegisterRacingHudFunctions();
    HudTestValue source;
    struct Case
    {
        const char16_t* value;
        const char16_t* function;
        const char16_t* scale;
        const char16_t* offset;
        const char16_t* timed;
        float time;
        float degrees;
    };
    for (const Case c : {
             // Worked numbers: 45 x 2 - 135 = -45, and a source answering 0 leaves -135. The
             // fourth row gives 10 + 20 x 1.5 = 40. The last two give 360 x 0.25 = 90 and 360 x
             // 0.75 = 270, which atan2 reports as -90.
             Case{u"45", u"HudTestValue", u"2", u"-135", u"", 0.0f, -45.0f},
             Case{u"0", u"HudTestValue", u"2", u"-135", u"", 0.0f, -135.0f},
             Case{u"45", u"NoSuchFunc", u"1", u"", u"", 0.0f, 0.0f},
             // A source without a value answers 0: only the offsets turn.
             Case{u"45", u"krSkarvolScoreFunc", u"2", u"10", u"20", 1.5f, 40.0f},
             Case{u"", u"", u"", u"", u"360", 0.25f, 90.0f},
             Case{u"", u"", u"", u"", u"360", 0.75f, -90.0f},
         })
    {
        krPropertyTable properties = HudAttributes({{u"TestValue", c.value},
                                                    {u"RotateFunc", c.function},
                                                    {u"Rotate", u"0"},
                                                    {u"RotateScale", c.scale},
                                                    {u"RotateOffset", c.offset},
                                                    {u"TimedOffset", c.timed}});
        EXPECT_NEAR(AngleOf(krMenuRotator::Transform(properties, c.time)), c.degrees, 1e-3f)
            << Narrow(c.function) << " " << Narrow(c.value);
    }
}

TEST(krMenuRotator, AFixedRotationOfNinetyTurnsAboutThePivotAndTheEndLeavesTheIdentity)
{
    RegisterRacingHudFunctions();
    MenuHarness harness;
    krEngine::Global().Start();
    krSpriteRenderer& sprites = *krEngine::Global().GetSpriteRenderer();
    krMenuRenderBracketData record;
    record.properties =
        HudAttributes({{u"Rotate", u"90"}, {u"RotateScale", u"1"}, {u"PosX", u"40"}, {u"PosY", u"30"}});
    krMessageReceiver& rotator = *FindMenuFuncByName(krString(u"krMenuRotator"));
    // After the begin message the renderer holds a quarter turn whose last column carries PosX and
    // PosY; the end message must restore the identity so later sprites are not turned.
    krSendMessage<krMenuBeginRender>(rotator, record);
    const std::array<float, 12> expected = {0, -1, 0, 40, 1, 0, 0, 30, 0, 0, 1, 0};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(sprites.GetTransform()[i], expected[i], 1e-6f) << i;
    krSendMessage<krMenuEndRender>(rotator, record);
    EXPECT_EQ(sprites.GetTransform(), (std::array<float, 12>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST(krMenuPosition, TheNumberPicksThePlaceByTruncation)
{
    RegisterRacingHudFunctions();
    HudTestValue source;
    struct Case
    {
        const char16_t* number;
        bool viaSource;
        float x, y;
    };
    const krPropertyTable places =
        HudAttributes({{u"x0", u"10"}, {u"y0", u"11"}, {u"x1", u"20"}, {u"x-1", u"-5"}, {u"y-1", u"-6"}});
    // Truncation toward zero maps 1.9 to place 1 and -0.5 to place 0, and NaN also lands on place
    // 0. Place 1 has no y1, so y becomes 0. Neither 1e30 nor 7 names a place, so both coordinates
    // become 0.
    for (const Case c : {Case{u"1.9", false, 20, 0}, Case{u"-0.5", false, 10, 11},
                         Case{u"-1.5", false, -5, -6}, Case{u"1.9", true, 20, 0}, Case{u"nan", true, 10, 11},
                         Case{u"1e30", true, 0, 0}, Case{u"7", false, 0, 0}})
    {
        krMenuPosData record;
        record.properties = places;
        record.properties.Set(krString(c.viaSource ? u"TestValue" : u"Pos"), krString(c.number));
        if (c.viaSource) record.properties.Set(krString(u"PosFunc"), krString(u"HudTestValue"));
        // The 99 preset shows that both coordinates are always written, even when the chosen place
        // lacks them.
        record.x = record.y = 99.0f;
        krSendMessage<krMenuPos>(*FindMenuFuncByName(krString(u"krMenuPosition")), record);
        EXPECT_EQ(record.x, c.x) << Narrow(c.number);
        EXPECT_EQ(record.y, c.y) << Narrow(c.number);
    }
}

} // namespace
