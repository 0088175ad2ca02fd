/*
 * Tests the script commands that AppCommandsTest registers on its Lua host: compiling visual
 * scripts, loading one into a running game, and reading shader parameters. Tests that need a game
 * call StartGame first. It builds a TestGameAccess over the fixture's shader parameters and
 * scheduler, and a krScriptStage on that same scheduler. The compile and no-game tests leave the
 * game unset. VisualScriptRecorder logs the calls the compile command makes, in order, and the
 * console capture and TakeLines check what the commands print.
 */
#include "engine/core/scene/krScheduler.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptLineRunner.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/engine/runtime/krEngineTestRig.h"
#include "tests/engine/video/shaders/krTestTexture.h"
#include "tests/support/krStandInRecorders.h"
#include "tests/support/krTestGameAccess.h"
#include "tools/vscript/XscBuilder.h"

#include <array>
#include <memory>

namespace
{

using Lines = std::vector<std::u16string>;
using Log = std::vector<std::string>;

class AppScriptsTest : public AppCommandsTest
{
protected:
    // The game layer a running game would have, with the stage its visual scripts play on.
    void StartGame()
    {
        game = std::make_unique<TestGameAccess>(&shaderParams, &scheduler);
        // The stage takes the same scheduler the game was given, so a script the stage keeps runs
        // where the game runs.
        stage = std::make_unique<krScriptStage>(scheduler);
    }

    krShaderParams shaderParams;
    krScheduler scheduler;
    // Stays null unless a test calls StartGame; ScriptLoadAndShaderVariablesNeedARunningGame
    // depends on that.
    std::unique_ptr<TestGameAccess> game;
    std::unique_ptr<krScriptStage> stage;
    // Its calls log holds one text line per call the compile command makes, with the path it was
    // given.
    VisualScriptRecorder visualScript;
};

// Until the compiler is built, nothing can be written, and the stand-in says so.
TEST_F(AppScriptsTest, CompilingReadsTheSourceAndAsksForTheCompiledScript)
{
    // Only Intro has a source file, so the second compile goes down the reading-error path.
    files.Put(u"Scripts\\Intro.XML", "<script/>");
    ConsoleCapture console(1);
    // Each doubled backslash in the C string becomes a Lua escape, so the path is Scripts\Intro;
    // each name gets .XML added for reading and .XSC for writing.
    host.RunUtf8(0, "scriptinit() scriptcompile('Scripts\\\\Intro') scriptcompile('Missing')");
    EXPECT_EQ(krScriptNodeRegistry::Global().Types().size(), 44u);
    // Both compiles reach the write step, even the one whose source could not be read.
    EXPECT_EQ(visualScript.calls,
              (Log{"ReadScriptXml Scripts\\Intro.XML", "WriteCompiledScript Scripts\\Intro.XSC 1",
                   "ReadScriptXml Missing.XML", "WriteCompiledScript Missing.XSC 1"}));
    EXPECT_EQ(console.Count(u"Reading error in Missing.XML"), 1);
    // Exactly one reading error overall, and it names Missing, so Intro's source was read.
    EXPECT_EQ(console.Count(u"Reading error"), 1);
    EXPECT_EQ(console.Count(u"Scripts\\Intro.XSC not written"), 1);
    EXPECT_EQ(console.Count(u"Missing.XSC not written"), 1);
}

// Commands that need a game print a line and do nothing without one.
TEST_F(AppScriptsTest, ScriptLoadAndShaderVariablesNeedARunningGame)
{
    host.RunUtf8(0, "scriptload('Intro') getshadervar('Glow')");
    EXPECT_EQ(TakeLines(), (Lines{u"scriptload: no game is running", u"getshadervar: no game is running"}));
    // Without a game, the command does not reach the compile recorder either.
    EXPECT_TRUE(visualScript.calls.empty());
}

// "Entry" runs a script line; the script belongs to the game's stage, which
// discards it when the game goes.
TEST_F(AppScriptsTest, ALoadedScriptIsEnteredOnTheGamesSchedulerAndKeptByItsStage)
{
    StartGame();
    host.RunUtf8(0, "scriptinit()");
    XscBuilder intro;
    intro.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished").ExportDataIn("ObjectContext");
    // The Lua node's text sets a global, which is how the test sees that Entry ran.
    intro.Node("krScriptLua").Ref(0, 3).String("introRan = true");
    files.Put(u"Intro.XSC", intro.Build());
    // The host is the line runner only while the script loads, so the Lua node's text runs in this
    // test's state; the previous runner is put back straight after.
    krScriptLineRunner* before = SetScriptLineRunner(&host);
    ConsoleCapture console;
    host.RunUtf8(0, "scriptload('Intro')");
    SetScriptLineRunner(before);
    EXPECT_TRUE(TakeLines().empty());
    // One allocation message, matching the single script the stage keeps.
    EXPECT_EQ(console.Count(u"Allocated"), 1);
    EXPECT_EQ(GlobalText("introRan"), "true");
    EXPECT_EQ(stage->GetScriptCount(), 1u);
}

TEST_F(AppScriptsTest, ShaderVariablesPrintTheirFirstFloatWhenTheyHaveAValue)
{
    StartGame();
    shaderParams.SetFloat(shaderParams.AddParam(krString(u"Glow"), krShaderParamFloat, false, false), 0.5f);
    const std::array<float, 4> ambient{0.25f, 1, 1, 1};
    const uint32_t vector = shaderParams.AddParam(krString(u"Ambient"), krShaderParamVector, false, false);
    // 16 bytes are the four floats of ambient.
    shaderParams.SetData(vector, ambient.data(), 16);
    TestTexture texture;
    const std::unique_ptr<krTexture> object(texture.Handle());
    shaderParams.SetTexture(shaderParams.AddParam(krString(u"Tex0"), krShaderParamTexture, false, false),
                            object.get());
    host.RunUtf8(0, "getshadervar('Glow') getshadervar('glow') getshadervar('Ambient') getshadervar('Unset')"
                    " getshadervar('Tex0')");
    // Only Glow and Ambient print: Ambient shows its first component, 0.25. The differently cased
    // glow, the unknown Unset and the texture Tex0 print nothing.
    EXPECT_EQ(TakeLines(), (Lines{u"0.500000", u"0.250000"}));
    // Asking made the parameters, local and without a value.
    for (const char16_t* name : {u"glow", u"Unset"})
    {
        krShaderParamEntry* asked = nullptr;
        // A name that was only asked for is found afterwards by its id, so the lookup added an
        // entry.
        ASSERT_TRUE(shaderParams.FindById(krShaderParams::IdOf(krString(name)), &asked));
        EXPECT_TRUE(asked->IsLocal());
        EXPECT_FALSE(asked->HasValue());
    }
}

} // namespace
