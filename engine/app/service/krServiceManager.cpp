/*
 * Returns the replacement while one is set, otherwise the system's manager, which is made on the
 * first such call and kept for the program's life.
 */
#include "engine/app/service/krServiceManager.h"

#include <atomic>

namespace
{
std::atomic<os::ServiceManager*> replacement{nullptr};
}

os::ServiceManager& GetServiceManager()
{
    if (os::ServiceManager* manager = replacement.load()) return *manager;
    static const std::unique_ptr<os::ServiceManager> system = os::CreateSystemServiceManager();
    return *system;
}

void SetServiceManager(os::ServiceManager* manager)
{
    replacement.store(manager);
}
