#include "engine/core/io/krFileSystem.h"

#include "engine/core/base/krAssert.h"

#include <algorithm>

namespace
{
// Never destroyed: file systems that outlive static destruction still unmount.
std::vector<krFileSystem*>& Mounts()
{
    static auto* mounts = new std::vector<krFileSystem*>();
    return *mounts;
}
} // namespace

krFileSystem::~krFileSystem()
{
    KR_ASSERT_MAIN_THREAD();
    auto& mounts = Mounts();
    const auto it = std::find(mounts.begin(), mounts.end(), this);
    if (it != mounts.end()) mounts.erase(it);
}

void krFileSystem::MountFirst(krFileSystem* fileSystem)
{
    KR_ASSERT_MAIN_THREAD();
    Mounts().insert(Mounts().begin(), fileSystem);
}

void krFileSystem::MountLast(krFileSystem* fileSystem)
{
    KR_ASSERT_MAIN_THREAD();
    Mounts().push_back(fileSystem);
}

const std::vector<krFileSystem*>& krFileSystem::GetMounts()
{
    return Mounts();
}
