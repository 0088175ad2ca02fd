#pragma once
// A temporary folder mounted the way start-up mounts the working folder: the test
// runs inside it, a krFolderFS with the empty path is the only mount, "WritePath"
// is empty (writes land in the folder) and console lines are recorded.
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krConsoleTestSink.h"

#include <filesystem>

class MountedTestFolder : public FileTestFolder
{
public:
    MountedTestFolder() : previous_(std::filesystem::current_path()), mount_(krString())
    {
        std::filesystem::current_path(Root());
        krFileSystem::MountLast(&mount_);
        krVariables.Set(krString(u"WritePath"), krString());
        krConsoleHub::Global()->AddSink(&console);
    }
    ~MountedTestFolder()
    {
        krConsoleHub::Global()->RemoveSink(&console);
        krVariables.Set(krString(u"WritePath"), krString());
        std::filesystem::current_path(previous_);
    }

    // True when a recorded console line holds text.
    bool Printed(std::u16string_view text) const
    {
        for (const auto& line : console.lines)
            if (line.find(text) != line.npos) return true;
        return false;
    }

    RecordingSink console;

private:
    std::filesystem::path previous_;
    krFolderFS mount_;
};
