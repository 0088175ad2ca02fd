/*
 * Keeps each reported status and a text line for each request under one mutex, so the getters'
 * copies stay whole while a service thread still reports; the unit calls answer from the public
 * fields the test set.
 */
#include "tests/support/RecordingServiceManager.h"

void RecordingServiceManager::ReportStatus(const os::ServiceStatus& status)
{
    std::lock_guard<std::mutex> guard(mutex_);
    statuses_.push_back(status);
}

int RecordingServiceManager::EnableUnit(const std::string& unitFile)
{
    Note("enable " + unitFile);
    return enableResult;
}

int RecordingServiceManager::DisableUnit(const std::string& unitName)
{
    Note("disable " + unitName);
    return disableResult;
}

int RecordingServiceManager::ReloadUnits()
{
    // Reloading has no answer field: it always succeeds.
    Note("daemon-reload");
    return 0;
}

std::string RecordingServiceManager::GetActiveState(const std::string& unitName)
{
    Note("is-active " + unitName);
    return activeState;
}

std::vector<os::ServiceStatus> RecordingServiceManager::GetStatuses() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return statuses_;
}

std::vector<std::string> RecordingServiceManager::GetCalls() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
}

void RecordingServiceManager::Note(std::string call)
{
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(std::move(call));
}
