#include "engine/core/io/krFileSystem.h"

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
    auto& mounts = Mounts();
    const auto it = std::find(mounts.begin(), mounts.end(), this);
    if (it != mounts.end()) mounts.erase(it);
}

void krFileSystem::MountFirst(krFileSystem* fileSystem)
{
    Mounts().insert(Mounts().begin(), fileSystem);
}

void krFileSystem::MountLast(krFileSystem* fileSystem)
{
    Mounts().push_back(fileSystem);
}

const std::vector<krFileSystem*>& krFileSystem::GetMounts()
{
    return Mounts();
}
