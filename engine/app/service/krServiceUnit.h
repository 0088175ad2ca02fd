#pragma once
// What installing a service writes: the service's command line and its unit
// file. Names are checked first, so that nothing a script sets can reach the
// unit file or the service manager's command line as anything but a name.
#include "engine/core/base/krString.h"

#include <string>

enum class krServiceNameCheck
{
    Valid,
    Empty,
    NotAllowed,
};

// Letters, digits, '_', '-' and '.', not starting with '-' or '.', and short
// enough for a unit name.
krServiceNameCheck CheckServiceName(const krString& name);

// The quoted program path, then " ForcePath=1", " Server.cfg" and
// " Service=<name>". The path is quoted and escaped as the unit file's command
// lines read it, so spaces, quotes and specifiers in it stay part of the path.
std::string BuildServiceCommandLine(const std::string& programPath, const krString& name);

// The unit: started at boot, running the command line as the given user.
std::string BuildServiceUnit(const krString& name, const std::string& commandLine, const std::string& user);

// "<name>.service".
std::string GetServiceUnitName(const krString& name);
// The unit file in the folder named by "ServiceUnitFolder" (by default the
// system's unit folder).
std::string GetServiceUnitPath(const krString& name);
