#pragma once
// Running the program as a system service. The service layer installs its
// dispatcher, which hands the process to the service manager: the manager's
// thread runs the program body until the service is stopped.
#include "engine/core/base/krString.h"

// True when the program body ran as the service; false when the process was not
// started by the service manager and should run as an ordinary program.
using krServiceDispatcher = bool (*)(const krString& name);

// Null: no service layer (every run is ordinary). Returns the one before.
krServiceDispatcher SetServiceDispatcher(krServiceDispatcher dispatcher);

// Sets "ServiceName" to the name, then hands over to the dispatcher; true when
// the body has run (and the service has stopped since).
bool RunAsService(const krString& name);
