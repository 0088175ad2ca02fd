#pragma once
// An in-process service manager for tests: it records what the program asks of
// it and answers as the test sets it up, and never reaches the system. Install
// it with SetServiceManager (engine/app/service/krServiceManager.h).
#include "platform/os/ServiceManager.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingServiceManager : public os::ServiceManager
{
public:
    void ReportStatus(const os::ServiceStatus& status) override;
    int EnableUnit(const std::string& unitFile) override;
    int DisableUnit(const std::string& unitName) override;
    int ReloadUnits() override;
    std::string GetActiveState(const std::string& unitName) override;

    // Copies, safe while a service thread still reports.
    std::vector<os::ServiceStatus> GetStatuses() const;
    // "enable <file>", "disable <name>", "daemon-reload", "is-active <name>", in order.
    std::vector<std::string> GetCalls() const;

    // Answers; they may be changed between calls.
    int enableResult = 0;
    int disableResult = 0;
    std::string activeState = "inactive";

private:
    void Note(std::string call);

    mutable std::mutex mutex_;
    std::vector<os::ServiceStatus> statuses_;
    std::vector<std::string> calls_;
};
