/*
 * Installs and removes the unit that runs this program as a service, named by the ServiceName
 * variable. Installing writes a unit file with the program's command line and the current user,
 * then enables it, taking the file back if enabling fails; uninstalling requires the unit to be
 * stopped, disables it, removes the file and reloads the manager. Each outcome ends in a console
 * line or a silent return.
 */
#include "engine/app/service/krServiceInstall.h"

#include "engine/app/service/krServiceManager.h"
#include "engine/app/service/krServiceUnit.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "platform/os/File.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/ServiceUnitFile.h"

namespace
{

// The name from "ServiceName", or an empty string after a line that says why
// it cannot name a service.
krString GetCheckedServiceName()
{
    // Empty and not-allowed names both come back empty, so callers test only IsEmpty.
    const krString name = krVariables.Get(u"ServiceName").GetValue();
    switch (CheckServiceName(name))
    {
    case krServiceNameCheck::Valid:
        return name;
    case krServiceNameCheck::Empty:
        krConsoleHub::Printf("No service name: set the variable ServiceName first");
        break;
    case krServiceNameCheck::NotAllowed:
        krConsoleHub::Printf("Service name \"%ls\" not allowed: use letters, digits, '_', '-' and '.'", name);
        break;
    }
    return krString();
}

// The account by name when the name is safe in a unit file, else by number.
std::string GetServiceUser()
{
    const os::UserAccount account = os::GetEffectiveUser();
    const krString name = krString::FromUtf8(account.name.c_str());
    // The account name must pass the same check as a service name; otherwise the numeric id is
    // used, so an account with id 1000 is written as "1000".
    if (CheckServiceName(name) == krServiceNameCheck::Valid) return account.name;
    return std::to_string(account.id);
}

bool IsStopped(const std::string& activeState)
{
    // Only these two states count as stopped; any other state blocks uninstalling.
    return activeState == "inactive" || activeState == "failed";
}

void PrintInstallFailure(int errorCode)
{
    krConsoleHub::Printf("Service failed installing. ErrorCode %d\n", errorCode);
}

} // namespace

void InstallService()
{
    const krString name = GetCheckedServiceName();
    if (name.IsEmpty()) return;
    const std::string programPath = os::GetProgramPath();
    // Without the program's own path there is no command line to write, and nothing is printed.
    if (programPath.empty()) return;

    const std::string commandLine = BuildServiceCommandLine(programPath, name);
    const std::string unitPath = GetServiceUnitPath(name);
    const os::UnitFileOutcome created =
        os::CreateUnitFile(unitPath, BuildServiceUnit(name, commandLine, GetServiceUser()));
    // An existing unit file is left as it is.
    if (created.result == os::UnitFileResult::AlreadyExists)
    {
        krConsoleHub::Printf("Service already exitst");
        return;
    }
    if (created.result != os::UnitFileResult::Done)
    {
        PrintInstallFailure(created.errorCode);
        return;
    }
    // A unit that cannot be enabled is taken back, so that installing again works.
    if (const int enabled = GetServiceManager().EnableUnit(unitPath); enabled != 0)
    {
        os::RemoveUnitFile(unitPath);
        PrintInstallFailure(enabled);
        return;
    }
    krConsoleHub::Printf("Service installed succesfully at %S", commandLine);
}

void UninstallService()
{
    const krString name = GetCheckedServiceName();
    if (name.IsEmpty()) return;
    const std::string unitPath = GetServiceUnitPath(name);
    // No regular unit file at the path: return without a console line.
    if (os::GetFileKind(unitPath) != os::FileKind::Regular) return;

    os::ServiceManager& manager = GetServiceManager();
    const std::string unitName = GetServiceUnitName(name);
    const std::string activeState = manager.GetActiveState(unitName);
    if (activeState.empty()) return;
    if (!IsStopped(activeState))
    {
        krConsoleHub::Printf("Service is still Running");
        return;
    }
    // Disabled before the file goes, and a failure here leaves the file in place.
    if (const int disabled = manager.DisableUnit(unitName); disabled != 0)
    {
        krConsoleHub::Printf("Service failed uninstalling. ErrorCode %d", disabled);
        return;
    }
    switch (os::RemoveUnitFile(unitPath).result)
    {
    case os::UnitFileResult::Done:
        // Reloading only after a removal that succeeded, so the manager drops the unit.
        manager.ReloadUnits();
        krConsoleHub::Printf("Service uninstalled succesfully");
        break;
    case os::UnitFileResult::AccessDenied:
        krConsoleHub::Printf("Access Denied while trying to remove service");
        break;
    case os::UnitFileResult::Missing:
        krConsoleHub::Printf("Service already marked for deletion");
        break;
    // Other results print nothing.
    default:
        break;
    }
}
