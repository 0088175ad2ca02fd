/*
 * Tests start-up pieces of the program: seeding the random generator from the RandomSeed variable,
 * the matrix GetObjectContext fills in, and the initengine and exit script commands. Those
 * commands write to the process-wide krAppSettings and krEngine objects.
 */
#include "engine/app/program/krProgram.h"
#include "engine/app/commands/krAppCommands.h"
#include "engine/app/commands/krEngineCommands.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

#include <vector>

namespace
{

std::vector<int> Draws(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(RandomInt());
    return values;
}

TEST(ProgramTest, RandomSeedSeedsTheGeneratorAtStartUp)
{
    // Draws made after an explicit seed give the sequence that SeedRandomAtStartup must reproduce
    // when RandomSeed holds the same number.
    SeedRandom(12345);
    const std::vector<int> seeded = Draws(4);
    krVariables.Set(krString(u"RandomSeed"), krString(u"12345"));
    SeedRandomAtStartup();
    EXPECT_EQ(Draws(4), seeded);
}

TEST(ProgramTest, TheObjectContextIsTheIdentity)
{
    krMatrix34 context;
    // A nonzero translation is planted first, so the check shows every element is overwritten.
    context.m[0][3] = 5.0f;
    GetObjectContext(nullptr, context);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(context.m[row][column], row == column ? 1.0f : 0.0f);
}

class ProgramCommandsTest : public LuaHostTest
{
protected:
    ProgramCommandsTest()
    {
        RegisterAppCommands(host);
        RegisterEngineCommands(host);
    }
    // The commands change global state, so the destructor restores an open window and a running
    // engine for later tests.
    ~ProgramCommandsTest() override
    {
        krAppSettings::Global().openWindow = true;
        krEngine::Global().SetRunning(true);
    }
};

TEST_F(ProgramCommandsTest, InitengineChoosesTheWindowAndExitEndsTheLoop)
{
    // Only a value that reads as zero turns the window off: the string '0' counts as zero, and -2
    // counts as on.
    const struct
    {
        const char* line;
        bool openWindow;
    } cases[] = {
        {"initengine(0)", false},
        {"initengine(1)", true},
        {"initengine('0')", false},
        {"initengine(-2)", true},
    };
    bool& openWindow = krAppSettings::Global().openWindow;
    for (const auto& c : cases)
    {
        // The flag starts opposite to the expected value, so each case must actually write it.
        openWindow = !c.openWindow;
        host.RunUtf8(0, c.line);
        EXPECT_EQ(openWindow, c.openWindow) << c.line;
    }
    // A missing flag is an argument error and changes nothing.
    openWindow = false;
    host.RunUtf8(0, "initengine()");
    EXPECT_FALSE(openWindow);
    // The two lines are the argument error and the line that was run.
    EXPECT_EQ(TakeLines().size(), 2u);

    ASSERT_TRUE(krEngine::Global().IsRunning());
    host.RunUtf8(0, "exit()");
    EXPECT_FALSE(krEngine::Global().IsRunning());
}

} // namespace
