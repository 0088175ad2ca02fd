#pragma once
// The service manager that the service code reports to and installs through:
// the system's (systemctl) unless a test has put its own in its place.
#include "platform/os/ServiceManager.h"

os::ServiceManager& GetServiceManager();
// Not owned; null puts the system's manager back.
void SetServiceManager(os::ServiceManager* manager);
