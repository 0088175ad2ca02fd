#pragma once
// The files and facts a service unit is made of: unit files written only when
// new, their removal, and the account that installs the service (which the
// service then runs as).
#include <cstdint>
#include <string>
#include <string_view>

namespace os
{

enum class UnitFileResult
{
    Done,
    AlreadyExists,
    Missing,
    AccessDenied,
    Failed,
};

struct UnitFileOutcome
{
    UnitFileResult result = UnitFileResult::Done;
    int errorCode = 0; // the system's error number when not Done
};

// Writes a new file readable by everyone; an existing file is never replaced.
// A file that cannot be written whole is removed again.
UnitFileOutcome CreateUnitFile(const std::string& path, std::string_view text);
UnitFileOutcome RemoveUnitFile(const std::string& path);

struct UserAccount
{
    std::string name; // empty when the account has no name
    uint32_t id = 0;
};

// The account the process acts for (its effective user).
UserAccount GetEffectiveUser();

} // namespace os
