// The variable controller: ramp texts step by step, the Repeat wrap, its own
// time to live, ramps without time, and names beyond ASCII.
#include "game/fx/core/krVarController.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include <gtest/gtest.h>

namespace
{
using fxfile::EffectFile;

// The texts of the variable the ear heard, one per step for `steps` steps.
std::vector<std::u16string> Texts(const std::string& controller, int steps,
                                  const char16_t* variable = u"Fade")
{
    EffectRig rig;
    // The Sound element after the controller becomes part index 1, the ear that records every
    // variable sent to it as an id and text pair.
    rig.Put("FX\\Ramp.xml", "<FX>" + controller + "<Sound/></FX>");
    krEffectSystem* effect = rig.Spawn("FX\\Ramp.xml", {}, false);
    const PartEar* ear = rig.PartOf<PartEar>(*effect, 1);
    std::vector<std::u16string> texts;
    // Sends are matched by the hash of the variable's name, so only sends under this id are
    // gathered.
    const uint32_t id = krString(variable).Hash();
    // The controller's first step is the effect's first post-update.
    for (int step = 0; step < steps; ++step)
    {
        // Only entries appended during this step are read. Several sends under the id in one step
        // are joined with spaces.
        const size_t before = ear->variables.size();
        rig.Step();
        std::u16string heard;
        for (size_t i = before; i < ear->variables.size(); ++i)
            if (ear->variables[i].first == id)
                heard += (heard.empty() ? u"" : u" ") + ear->variables[i].second;
        texts.push_back(heard);
    }
    return texts;
}

TEST(krVarControllerTest, ARampSendsItsValueEachStepUntilItsTimeIsPassed)
{
    const std::string ramp =
        R"(<VarController><Var Name="Fade" Start="0" Stop="10" Time="1"/></VarController>)";
    // Start 0, Stop 10 and Time 1 climb by 2.5 each step and reach 10.00 in step four. After the
    // ramp's time has passed, nothing more is sent. Each value is written with two decimals.
    EXPECT_EQ(Texts(ramp, 6), (std::vector<std::u16string>{u"2.50", u"5.00", u"7.50", u"10.00", u"", u""}));
    const std::string repeat =
        R"(<VarController Repeat="2"><Var Name="Fade" Start="0" Stop="10" Time="1"/></VarController>)";
    // With Repeat 2 the ramp starts over. Steps five to seven are silent, step eight sends the
    // Start value 0.00 again, and the climb then repeats.
    EXPECT_EQ(Texts(repeat, 10), (std::vector<std::u16string>{u"2.50", u"5.00", u"7.50", u"10.00", u"", u"",
                                                              u"", u"0.00", u"2.50", u"5.00"}));
    const std::string ttl =
        R"(<VarController TTL="0.5"><Var Name="Fade" Start="0" Stop="10" Time="1"/></VarController>)";
    // With a controller TTL of 0.5, values are sent only in the first step, although the ramp
    // alone would run four steps.
    EXPECT_EQ(Texts(ttl, 3), (std::vector<std::u16string>{u"2.50", u"", u""}));
    const std::string two = R"(<VarController><Var Name="Fade" Start="0" Stop="10" Time="1"/>)"
                            R"(<Var Name="fade" Start="1" Stop="1" Time="1"/></VarController>)";
    // Both ramps are heard under the hash of "Fade", so names that differ only in case share one
    // id. Both are sent in the same step, in file order.
    EXPECT_EQ(Texts(two, 1), (std::vector<std::u16string>{u"2.50 1.00"}));
}

TEST(krVarControllerTest, ARampWithoutTimeSendsItsStopInWrapStepsOnly)
{
    const std::string zero =
        R"(<VarController Repeat="1"><Var Name="Fade" Start="3" Stop="7" Time="0"/></VarController>)";
    // A ramp with Time 0 sends nothing while ramping. It sends its Stop value, 7.00, only in the
    // step where Repeat 1 wraps, which is the fourth step here.
    EXPECT_EQ(Texts(zero, 5), (std::vector<std::u16string>{u"", u"", u"", u"7.00", u""}));
    const std::string negative =
        R"(<VarController Repeat="0.5"><Var Name="Fade" Start="3" Stop="7" Time="-2"/></VarController>)";
    // A negative Time with Repeat 0.5 sends nothing in any of the four steps.
    EXPECT_EQ(Texts(negative, 4), (std::vector<std::u16string>{u"", u"", u"", u""}));
}

TEST(krVarControllerTest, NamesBeyondAsciiHashAsTheirText)
{
    // The name in the file is UTF-8 bytes, while the expected id is hashed from the UTF-16 text.
    // The send is heard only if both hash as the same text.
    const std::string name =
        "<VarController><Var Name=\"Fum\xC3\xA9\" Start=\"1\" Stop=\"1\" Time=\"1\"/></VarController>";
    EXPECT_EQ(Texts(name, 1, u"Fum\u00E9"), (std::vector<std::u16string>{u"1.00"}));
}

TEST(krVarControllerTest, AControllerDrivesTheOwnerIdOfItsEffect)
{
    EffectRig rig;
    rig.Put("FX\\Owner.xml",
            EffectFile().Add(fxfile::VarController({}, {{"OwnerID", "5", "5", "1"}})).Text());
    krEffectSystem* effect = rig.Spawn("FX\\Owner.xml", {}, false);
    rig.Step();
    EXPECT_EQ(effect->ownerId, 5);
}
} // namespace
