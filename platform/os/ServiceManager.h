#pragma once
// The system's service manager as the program sees it: the status a running
// service reports, and the unit operations that installing and removing a
// service need. The system backend runs systemctl; tests put an in-process
// manager in its place, so they never reach the system's services.
#include <cstdint>
#include <memory>
#include <string>

namespace os
{

enum class ServiceState : uint32_t
{
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
};

// Controls a running service accepts: stop, and the system's shutdown.
constexpr uint32_t kServiceAcceptsStopAndShutdown = 5;

struct ServiceStatus
{
    ServiceState state = ServiceState::Stopped;
    uint32_t acceptedControls = 0;
};

class ServiceManager
{
public:
    virtual ~ServiceManager() = default;

    // Any thread. The manager follows the process itself; this tells it more.
    virtual void ReportStatus(const ServiceStatus& status) = 0;

    // The results are the manager's exit status: 0 on success.
    // Links and enables the unit file so that the service starts at boot.
    virtual int EnableUnit(const std::string& unitFile) = 0;
    virtual int DisableUnit(const std::string& unitName) = 0;
    // Makes the manager forget unit files that are gone.
    virtual int ReloadUnits() = 0;
    // "active", "inactive", "failed", "activating", ...; empty when it cannot be told.
    virtual std::string GetActiveState(const std::string& unitName) = 0;
};

// The system's manager: runs the program (systemctl, found on the search path)
// with an argument vector, never through a shell; its standard input is empty.
std::unique_ptr<ServiceManager> CreateSystemServiceManager(const std::string& program = "systemctl");

} // namespace os
