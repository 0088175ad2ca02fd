#pragma once
// The writable folder and the single-instance check. The writable folder is
// "<user data folder>/<application name>/": it becomes the variable "WritePath"
// and is mounted first, so files written there are also found there first. The
// lock file "<WritePath>_tmp" is held while the process runs; a second copy
// cannot take it.
#include "engine/core/base/krString.h"

#include <memory>

namespace os
{
class FileLock;
}
class krFolderFS;

class krAppInstance
{
public:
    krAppInstance();
    // Unmounts the folder and gives the lock back (the program's instance never ends).
    ~krAppInstance();
    krAppInstance(const krAppInstance&) = delete;
    krAppInstance& operator=(const krAppInstance&) = delete;

    // Chooses and creates the writable folder, then takes the lock. False when
    // another running copy holds it.
    bool Detect(const krString& applicationName);

    bool HoldsLock() const { return lockFileHandle_ != nullptr; }

private:
    std::unique_ptr<krFolderFS> writeFolder_;
    std::unique_ptr<os::FileLock> lockFileHandle_;
};
