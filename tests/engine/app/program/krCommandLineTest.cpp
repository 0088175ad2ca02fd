/*
 * Tests command-line handling. SplitCommandLine cuts a line into tokens, SetCommandLineVariables
 * turns name=value tokens into krVariables entries, and HandleCommandLine acts on the OutputFiles,
 * ForcePath and Service switches. The switch tests share a fixture whose destructor turns output
 * files off, clears the service dispatcher and restores the working folder. That state outlives
 * each test.
 */
#include "engine/app/program/krCommandLine.h"
#include "engine/app/service/krService.h"
#include "engine/core/config/krVariables.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

std::vector<std::u16string> TokenTexts(const krStringArray& tokens)
{
    std::vector<std::u16string> texts;
    for (const krString& token : tokens)
        texts.emplace_back(token.View());
    return texts;
}

krStringArray Tokens(const char16_t* line)
{
    return SplitCommandLine(krString(line));
}

std::u16string Variable(const char16_t* name)
{
    return std::u16string(krVariables.Get(name).GetValue().View());
}

// Each space is a separator and nothing else, so n spaces give n + 1 tokens: "a  b" gives three,
// and the empty line gives one empty token.
TEST(CommandLineTest, SplitsAtEverySingleSpaceWithoutQuotingOrTrimming)
{
    const struct
    {
        const char16_t* line;
        std::vector<std::u16string> tokens;
    } cases[] = {
        {u"", {u""}},
        {u"ForcePath=1 RESX=1280 RESY=720", {u"ForcePath=1", u"RESX=1280", u"RESY=720"}},
        {u"a  b", {u"a", u"", u"b"}},
        {u" a ", {u"", u"a", u""}},
        {u"\"two words\"", {u"\"two", u"words\""}},
        {u"\ta\t", {u"\ta\t"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenTexts(SplitCommandLine(krString(c.line))), c.tokens) << krString(c.line).ToUtf8();
}

TEST(CommandLineTest, EveryTokenWithAnEqualsSignSetsAVariable)
{
    SetCommandLineVariables(
        Tokens(u"CmdRESX=1280  CmdA=b=c CmdForce=1.lua Server.cfg CmdEmpty= CmdSpaced =x"));
    EXPECT_EQ(Variable(u"CmdRESX"), u"1280");
    // The first "=" splits; the rest belongs to the value.
    EXPECT_EQ(Variable(u"CmdA"), u"b=c");
    // A ".lua" token is left alone by the switches, not by the variables.
    EXPECT_EQ(Variable(u"CmdForce"), u"1.lua");
    EXPECT_TRUE(krVariables.Get(u"CmdEmpty").IsPresent());
    EXPECT_EQ(Variable(u"CmdEmpty"), u"");
    // A token without '=' sets nothing.
    EXPECT_FALSE(krVariables.Get(u"Server.cfg").IsPresent());
    // A space before "=" makes two tokens: a name alone, and a value with no name.
    EXPECT_FALSE(krVariables.Get(u"CmdSpaced").IsPresent());
    EXPECT_EQ(Variable(u""), u"x");
}

class CommandLineSwitchTest : public ::testing::Test
{
protected:
    ~CommandLineSwitchTest() override
    {
        SetOutputFiles(false);
        SetServiceDispatcher(nullptr);
        os::SetWorkingFolder(startFolder);
    }

    // Captured at construction so that the destructor can put the working folder back.
    const std::string startFolder = os::GetWorkingFolder();
    // Not the program's folder, where tests are often started.
    const std::string elsewhere = std::filesystem::path(os::GetProgramFolder()).parent_path().string();
};

TEST_F(CommandLineSwitchTest, SwitchesMatchTheirPrefixWithoutRegardToCase)
{
    // A switch acts when its token begins with Name=1 in any case, so "outputfiles=10" counts, but
    // a value ending in .lua in any case is skipped, and ForcePath=2 forces nothing.
    const struct
    {
        const char16_t* line;
        bool outputFiles;
        bool programFolder;
    } cases[] = {
        {u"OutputFiles=1", true, false},
        {u"outputfiles=10", true, false},
        {u"OutputFiles=0 OutputFiles=1.lua", false, false},
        {u"FORCEPATH=1", false, true},
        {u"ForcePath=1.LUA ForcePath=2", false, false},
        {u"OutputFiles=1 ForcePath=1", true, true},
    };
    const std::string programFolder = os::GetProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    for (const auto& c : cases)
    {
        // Each case starts with output files off and the working folder away from the program's
        // folder, so a switch that acts shows as a change.
        SetOutputFiles(false);
        ASSERT_TRUE(os::SetWorkingFolder(elsewhere));
        EXPECT_TRUE(HandleCommandLine(Tokens(c.line)));
        EXPECT_EQ(IsOutputFilesOn(), c.outputFiles) << krString(c.line).ToUtf8();
        EXPECT_EQ(os::GetWorkingFolder(), c.programFolder ? programFolder : elsewhere)
            << krString(c.line).ToUtf8();
    }
}

std::vector<std::u16string> dispatched;
bool dispatcherRanBody = false;

// Records each service name it receives and reports, through dispatcherRanBody, whether the
// service already ran the program's body.
bool RecordingDispatcher(const krString& name)
{
    dispatched.emplace_back(name.View());
    return dispatcherRanBody;
}

TEST_F(CommandLineSwitchTest, AServiceThatRanTheBodyKeepsItFromRunningAgain)
{
    // Without a service layer the program runs as it would without the token.
    EXPECT_TRUE(HandleCommandLine(Tokens(u"Service=Plain")));
    // The Service switch sets ServiceName even with no dispatcher in place.
    EXPECT_EQ(Variable(u"ServiceName"), u"Plain");

    SetServiceDispatcher(&RecordingDispatcher);
    dispatched.clear();
    dispatcherRanBody = false;
    // The switch name matches without regard to case, and a dispatcher returning false leaves
    // HandleCommandLine returning true.
    EXPECT_TRUE(HandleCommandLine(Tokens(u"SERVICE=NotStarted")));
    EXPECT_EQ(dispatched, (std::vector<std::u16string>{u"NotStarted"}));

    dispatched.clear();
    dispatcherRanBody = true;
    // Once the dispatcher reports the body ran, HandleCommandLine returns false; the second
    // Service token is not dispatched, and ServiceName keeps the first name.
    EXPECT_FALSE(HandleCommandLine(Tokens(u"Service=Dedicated Service=Again OutputFiles=1")));
    EXPECT_EQ(dispatched, (std::vector<std::u16string>{u"Dedicated"}));
    EXPECT_EQ(Variable(u"ServiceName"), u"Dedicated");
    // The tokens after it are still handled.
    EXPECT_TRUE(IsOutputFilesOn());
}

} // namespace
