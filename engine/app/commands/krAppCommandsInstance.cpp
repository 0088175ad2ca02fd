#include "engine/app/commands/krAppCommandsInstance.h"

#include "engine/app/commands/krAppCommandsSettings.h"
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFileWritePath.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "platform/os/File.h"
#include "platform/os/ProcessExit.h"
#include "platform/os/UserFolders.h"

krAppInstance::krAppInstance() = default;
krAppInstance::~krAppInstance() = default;

bool krAppInstance::Detect(const krString& applicationName)
{
    const std::string dataFolder = os::GetUserDataFolder();
    if (!dataFolder.empty())
    {
        const krString folder =
            krString::Format(u"%ls/%ls/", krString::FromUtf8(dataFolder.c_str()), applicationName);
        krVariables.Set(krString(u"WritePath"), folder);
        writeFolder_.reset(); // a second call replaces the first mount
        writeFolder_ = std::make_unique<krFolderFS>(krGetWritePath());
        krFileSystem::MountFirst(writeFolder_.get());
    }
    // Without a data folder "WritePath" stays as it was, and the lock lands in the
    // working folder when it was never set.
    const std::string lockPath = krString::Format(u"%ls_tmp", krGetWritePath()).ToUtf8();
    // The data folder itself may be missing on a fresh account.
    os::CreateParentFolders(lockPath);
    lockFileHandle_.reset();
    lockFileHandle_ = os::FileLock::Acquire(lockPath);
    return lockFileHandle_ != nullptr;
}

namespace
{

int DetectInstanceCommand(lua_State*)
{
    // Kept to the end of the process, like the lock it holds.
    static krAppInstance* const instance = new krAppInstance;
    if (!instance->Detect(krAppSettings::Global().applicationName)) os::ExitProcessNow(-1);
    return 0;
}

constexpr krScriptCommand kInstanceCommands[] = {
    {"detectinstance", &DetectInstanceCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppInstanceCommands()
{
    return kInstanceCommands;
}
