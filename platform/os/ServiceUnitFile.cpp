/*
 * Creates unit files with O_EXCL so an existing file is never overwritten, deletes one that could
 * not be written whole, removes unit files, and looks up the effective user; Failure sorts system
 * error numbers into UnitFileResult categories.
 */
#include "platform/os/ServiceUnitFile.h"

#include "platform/os/Terminal.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace os
{

namespace
{

UnitFileOutcome Failure(int error)
{
    switch (error)
    {
    case EEXIST:
        return {UnitFileResult::AlreadyExists, error};
    case ENOENT:
        return {UnitFileResult::Missing, error};
    case EACCES:
    case EPERM:
    case EROFS:
        return {UnitFileResult::AccessDenied, error};
    default:
        return {UnitFileResult::Failed, error};
    }
}

} // namespace

UnitFileOutcome CreateUnitFile(const std::string& path, std::string_view text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (descriptor < 0) return Failure(errno);
    int error = WriteAll(descriptor, text) ? 0 : errno;
    // A close error is reported only when the write succeeded, so the first errno is the one kept.
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    ::unlink(path.c_str());
    return Failure(error);
}

UnitFileOutcome RemoveUnitFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) return Failure(errno);
    return {};
}

UserAccount GetEffectiveUser()
{
    UserAccount account;
    account.id = ::geteuid();
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // When the lookup fails or finds no entry, the name stays empty while the id is still set.
    if (::getpwuid_r(account.id, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        account.name = found->pw_name;
    return account;
}

} // namespace os
