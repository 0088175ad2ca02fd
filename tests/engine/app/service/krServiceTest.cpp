/*
 * Checks the service commands against a recording service manager. InstallService writes a systemd
 * unit into the test's folder and enables it; UninstallService disables and removes it only when
 * it is inactive. Service names are checked before any file or manager call, the program path is
 * quoted for ExecStart, and ServiceMain with its control handler turns a stop signal into the end
 * of the service body.
 */
#include "engine/app/service/krServiceControl.h"
#include "engine/app/service/krServiceInstall.h"
#include "engine/app/service/krServiceManager.h"
#include "engine/app/service/krServiceUnit.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/ServiceUnitFile.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/RecordingServiceManager.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

namespace
{

std::string Utf8(const std::u16string& text)
{
    return krString(text).ToUtf8();
}

// Units go to a folder of the test's own, the service manager is a recording one,
// and the console lines are kept.
class ServiceTest : public ::testing::Test
{
protected:
    // Units go to the test's folder and manager calls are recorded, so the tests below can compare
    // both.
    ServiceTest()
    {
        krVariables.Set(krString(u"ServiceUnitFolder"), krString::FromUtf8(folder.Prefix().c_str()));
        SetServiceManager(&manager);
        krConsoleHub::Global()->AddSink(&sink);
    }
    ~ServiceTest() override
    {
        krConsoleHub::Global()->RemoveSink(&sink);
        SetServiceManager(nullptr);
        // ServiceName is cleared so that a later test starts with no name.
        krVariables.Set(krString(u"ServiceName"), krString());
    }

    void SetName(const char16_t* name) { krVariables.Set(krString(u"ServiceName"), krString(name)); }
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        for (const std::u16string& line : sink.lines)
            lines.push_back(Utf8(line));
        sink.lines.clear();
        return lines;
    }
    // The tests compare the result with "<missing>" to check that a unit is absent.
    std::string Unit(const std::string& name) const { return folder.Read(name + ".service"); }

    FileTestFolder folder;
    RecordingServiceManager manager;
    RecordingSink sink;
};

} // namespace

TEST_F(ServiceTest, InstallWritesTheUnitEnablesItAndRefusesASecondTime)
{
    SetName(u"DedicatedServer");
    InstallService();
    // The quoted program path, then the fixed arguments, then the service name.
    const std::string commandLine =
        "\"" + os::GetProgramPath() + "\" ForcePath=1 Server.cfg Service=DedicatedServer";
    EXPECT_EQ(Unit("DedicatedServer"), "[Unit]\n"
                                       "Description=DedicatedServer\n"
                                       "\n"
                                       "[Service]\n"
                                       "Type=simple\n"
                                       "User=" +
                                           os::GetEffectiveUser().name +
                                           "\n"
                                           "ExecStart=" +
                                           commandLine +
                                           "\n"
                                           "\n"
                                           "[Install]\n"
                                           "WantedBy=multi-user.target\n");
    // Enabling names the unit by its full path in the folder.
    const std::vector<std::string> enabled = {"enable " + folder.Path("DedicatedServer.service")};
    EXPECT_EQ(manager.GetCalls(), enabled);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service installed succesfully at " + commandLine});

    // With the unit already there, the second install says so and makes no further manager call.
    InstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service already exitst"});
    EXPECT_EQ(manager.GetCalls(), enabled);
}

TEST_F(ServiceTest, UnsafeOrMissingNamesAreRefusedBeforeAnythingIsTouched)
{
    const std::u16string longName(248, u'a');
    // Each name is refused: a space, ';', a leading '-' or '.', '/', a newline, a non-ASCII
    // letter, and 248 characters. The last check shows that 247 letters pass.
    const char16_t* names[] = {u"my service",        u"a;b",    u"-x",           u".hidden", u"a/b",
                               u"x\nExecStart=evil", u"\u00e9", longName.c_str()};
    for (const char16_t* name : names)
    {
        SetName(name);
        InstallService();
        UninstallService();
        const std::string refusal = "Service name \"" + krString(name).ToUtf8() +
                                    "\" not allowed: use letters, digits, '_', '-' and '.'";
        // Install and uninstall each print the refusal.
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{refusal, refusal}));
    }
    SetName(u"");
    InstallService();
    UninstallService();
    const std::string missing = "No service name: set the variable ServiceName first";
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{missing, missing}));
    EXPECT_TRUE(manager.GetCalls().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Root()));
    EXPECT_EQ(CheckServiceName(krString(std::u16string(247, u'a'))), krServiceNameCheck::Valid);
}

TEST_F(ServiceTest, FailuresToInstallLeaveNoUnitBehind)
{
    SetName(u"game");
    // A failing enable is reported with its code, and the unit that was just written is removed.
    manager.enableResult = 1;
    InstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service failed installing. ErrorCode 1\n"});
    EXPECT_EQ(Unit("game"), "<missing>");

    // A unit folder that does not exist makes the write fail, reported as code 2, before the
    // manager is called.
    krVariables.Set(krString(u"ServiceUnitFolder"), krString::FromUtf8(folder.Path("missing").c_str()));
    manager.enableResult = 0;
    InstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service failed installing. ErrorCode 2\n"});
    EXPECT_EQ(manager.GetCalls().size(), 1u) << "only the first attempt reached the manager";
}

TEST_F(ServiceTest, UninstallOnlyWhileStopped)
{
    SetName(u"game");
    UninstallService();
    // With no unit, uninstall neither prints nor calls the manager, so the recorded calls below
    // start with enable.
    EXPECT_TRUE(TakeLines().empty()) << "no unit, nothing said";
    InstallService();
    TakeLines();

    // A state other than inactive, here activating, counts as running and keeps the unit.
    manager.activeState = "activating";
    UninstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service is still Running"});
    EXPECT_NE(Unit("game"), "<missing>");

    manager.activeState = "inactive";
    // A failing disable keeps the unit as well.
    manager.disableResult = 1;
    UninstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service failed uninstalling. ErrorCode 1"});
    EXPECT_NE(Unit("game"), "<missing>");

    manager.disableResult = 0;
    UninstallService();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Service uninstalled succesfully"});
    EXPECT_EQ(Unit("game"), "<missing>");
    // The first uninstall stops after is-active, the second after a failing disable, and only the
    // third goes on to daemon-reload.
    EXPECT_EQ(manager.GetCalls(),
              (std::vector<std::string>{"enable " + folder.Path("game.service"), "is-active game.service",
                                        "is-active game.service", "disable game.service",
                                        "is-active game.service", "disable game.service", "daemon-reload"}));
}

TEST(ServiceCommandLine, PathIsQuotedSoThatItStaysOneArgument)
{
    struct Case
    {
        const char* path;
        const char* quoted;
    };
    // Inside the quotes, a quote and a backslash each get a backslash, % and $ are doubled so that
    // systemd's specifier and variable expansion leave them as written, and a newline becomes
    // \x0a, so each path stays one argument.
    const Case cases[] = {
        {"/opt/game/ruvex", "\"/opt/game/ruvex\""},
        {"/opt/my games/ruvex", "\"/opt/my games/ruvex\""},
        {"/opt/a\"b\\c/ruvex", "\"/opt/a\\\"b\\\\c/ruvex\""},
        {"/opt/100%/$HOME/ruvex", "\"/opt/100%%/$$HOME/ruvex\""},
        {"/opt/a\nb/ruvex", "\"/opt/a\\x0ab/ruvex\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildServiceCommandLine(c.path, krString(u"srv")),
                  std::string(c.quoted) + " ForcePath=1 Server.cfg Service=srv");
}

TEST_F(ServiceTest, StopSignalEndsTheBodyWhichRunsOnce)
{
    krEngine& engine = krEngine::Global();
    int runs = 0;
    // ServiceMain reports the start, runs the body once and returns true; the body's SIGTERM
    // arrives as the stop control.
    const bool ran = ServiceMain(
        [&]
        {
            ++runs;
            // The main loop of a service, until the stop control clears the flag.
            std::raise(SIGTERM);
            while (engine.IsRunning())
                std::this_thread::yield();
        });
    // The running flag is set back for the tests that follow.
    engine.SetRunning(true);
    EXPECT_TRUE(ran);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Service started", "SERVICE_CONTROL_STOP"}));

    using os::ServiceState;
    std::vector<std::pair<ServiceState, uint32_t>> statuses;
    for (const os::ServiceStatus& status : manager.GetStatuses())
        statuses.emplace_back(status.state, status.acceptedControls);
    // Start pending, running, two stop-pending reports, then stopped. Controls are accepted while
    // running and stopping, and none before the start or after the stop.
    EXPECT_EQ(statuses, (std::vector<std::pair<ServiceState, uint32_t>>{{ServiceState::StartPending, 0},
                                                                        {ServiceState::Running, 5},
                                                                        {ServiceState::StopPending, 5},
                                                                        {ServiceState::StopPending, 5},
                                                                        {ServiceState::Stopped, 0}}));
}

TEST_F(ServiceTest, OtherControlsOnlyReportTheStatusAgain)
{
    for (uint32_t control : {krServiceControlPause, krServiceControlContinue, krServiceControlInterrogate})
        ServiceControlHandler(control);
    // An unknown control prints nothing but still reports the status again, like the three above,
    // which makes four reports.
    ServiceControlHandler(128);
    EXPECT_TRUE(krEngine::Global().IsRunning());
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"SERVICE_CONTROL_PAUSE", "SERVICE_CONTROL_CONTINUE",
                                                     "SERVICE_CONTROL_INTERROGATE"}));
    EXPECT_EQ(manager.GetStatuses().size(), 4u);
}
