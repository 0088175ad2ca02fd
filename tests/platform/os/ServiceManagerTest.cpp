/*
 * Tests the service manager that runs a given systemctl program with an argument vector. A shell
 * script stands in for the program: it appends each run's arguments to a log file and answers with
 * chosen output and exit codes. This lets the test check the exact arguments, the exit status
 * returned by each call, and the state text read back. A missing program must fail without giving
 * any state.
 */
#include "platform/os/ServiceManager.h"
#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// A program that stands where systemctl would: it notes its arguments, one
// line per run with '|' after each, and answers as systemctl would.
class FakeSystemctl
{
public:
    FakeSystemctl()
    {
        // The script ends each argument with '|' and each run with a newline. For "is-active" it
        // prints "activating" and exits 3; when the second argument is "disable" it exits 4; every
        // other call exits 0.
        folder_.Write("fake-systemctl", "#!/bin/sh\n"
                                        "for a in \"$@\"; do printf '%s|' \"$a\"; done >> '" +
                                            folder_.Path("calls") +
                                            "'\n"
                                            "echo >> '" +
                                            folder_.Path("calls") +
                                            "'\n"
                                            "case \"$1\" in is-active) echo activating; exit 3;; esac\n"
                                            "case \"$2\" in disable) exit 4;; esac\n"
                                            "exit 0\n");
        // owner_all gives the owner read, write and execute, so the script can be run.
        std::filesystem::permissions(folder_.Path("fake-systemctl"), std::filesystem::perms::owner_all);
    }
    std::string Program() const { return folder_.Path("fake-systemctl"); }
    std::string Calls() const { return folder_.Read("calls"); }

private:
    FileTestFolder folder_;
};

} // namespace

TEST(SystemServiceManager, RunsTheProgramWithAnArgumentVectorAndItsAnswers)
{
    FakeSystemctl systemctl;
    auto manager = os::CreateSystemServiceManager(systemctl.Program());
    // The space, ';' and "$(x)" reach the program as one unchanged argument, placed after "--".
    EXPECT_EQ(manager->EnableUnit("/units/a b;$(x).service"), 0);
    EXPECT_EQ(manager->DisableUnit("a.service"), 4);
    EXPECT_EQ(manager->ReloadUnits(), 0);
    // is-active exits 3 here, yet its printed state is still returned.
    EXPECT_EQ(manager->GetActiveState("a.service"), "activating");
    // Calls that change units carry --no-ask-password and is-active does not; daemon-reload takes
    // no unit and so no "--".
    EXPECT_EQ(systemctl.Calls(), "--no-ask-password|enable|--|/units/a b;$(x).service|\n"
                                 "--no-ask-password|disable|--|a.service|\n"
                                 "--no-ask-password|daemon-reload|\n"
                                 "is-active|--|a.service|\n");
}

TEST(SystemServiceManager, MissingProgramFailsWithoutAnAnswer)
{
    FileTestFolder folder;
    auto manager = os::CreateSystemServiceManager(folder.Path("no-such-program"));
    // With no program to run, the call fails with a nonzero status and the state is an empty
    // string.
    EXPECT_NE(manager->EnableUnit("a.service"), 0);
    EXPECT_EQ(manager->GetActiveState("a.service"), "");
}
