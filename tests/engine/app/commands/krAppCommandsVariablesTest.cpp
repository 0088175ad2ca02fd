#include "engine/core/config/krVariables.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"

namespace
{

using Lines = std::vector<std::u16string>;

TEST_F(AppCommandsTest, VariablesAreSetReadAndPrinted)
{
    host.RunUtf8(0, "var('AppTestSpeed', '12.5') var('apptestspeed', '12.5')");
    EXPECT_EQ(Eval("getvar('APPTESTSPEED')"), "12.5");
    EXPECT_EQ(Eval("getvar('AppTestNoSuchVariable')"), "");

    host.RunUtf8(
        0, "var('AppTestName', 'caf\xC3\xA9') printvar('AppTestName') printvar('AppTestNoSuchVariable')");
    EXPECT_EQ(TakeLines(), (Lines{u"caf\u00E9", u""}));
}

// Scripts may set the secrets but never read them back, in any spelling of the name.
TEST_F(AppCommandsTest, SecretVariablesAreNeverShown)
{
    host.RunUtf8(
        0, "var('AppTestSpeed', '12.5') var('DataPassword', 'hunter2hunter2xx') var('DebugCode', '99')");
    for (const char* name : {"DataPassword", "datapassword", " DebugCode", "DEBUGCODE"})
    {
        EXPECT_EQ(Eval(krString::Format(u"getvar('%S')", name).ToUtf8().c_str()), "") << name;
        host.Runf(0, "printvar('%s')", name);
        EXPECT_EQ(TakeLines(), (Lines{u""})) << name;
    }
    EXPECT_TRUE(krVariables.Get(u"DebugCode").GetValue().EqualsW(u"99"));

    host.RunUtf8(0, "configsave()");
    ASSERT_TRUE(files.Has(u"Config.cfg"));
    const std::string& config = files.Get(u"Config.cfg");
    EXPECT_EQ(config.find("hunter2"), std::string::npos);
    EXPECT_EQ(config.find("DebugCode"), std::string::npos);
    EXPECT_NE(config.find("var(\"AppTestSpeed\", \"12.5\")"), std::string::npos);
    host.RunUtf8(0, "var('DebugCode', '473920618')");
}

} // namespace
