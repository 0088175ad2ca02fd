#include "platform/os/ServiceManagerStandIn.h"

namespace os
{

void ServiceManagerStandIn::ReportStatus(const ServiceStatus& status)
{
    std::lock_guard<std::mutex> guard(mutex_);
    statuses_.push_back(status);
}

int ServiceManagerStandIn::EnableUnit(const std::string& unitFile)
{
    Note("enable " + unitFile);
    return enableResult;
}

int ServiceManagerStandIn::DisableUnit(const std::string& unitName)
{
    Note("disable " + unitName);
    return disableResult;
}

int ServiceManagerStandIn::ReloadUnits()
{
    Note("daemon-reload");
    // Reloading always reports success here.
    return 0;
}

std::string ServiceManagerStandIn::GetActiveState(const std::string& unitName)
{
    Note("is-active " + unitName);
    return activeState;
}

std::vector<ServiceStatus> ServiceManagerStandIn::GetStatuses() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return statuses_;
}

std::vector<std::string> ServiceManagerStandIn::GetCalls() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
}

void ServiceManagerStandIn::Note(std::string call)
{
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(std::move(call));
}

} // namespace os
