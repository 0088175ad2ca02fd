/*
 * Turns engine names into disk paths through one shared resolver that compares path components
 * with krCompareNoCase, and builds paths by plain concatenation.
 */
#include "engine/core/io/krFileDiskPath.h"

#include "engine/core/base/krStringCaseFold.h"
#include "platform/os/PathResolver.h"

namespace
{
constexpr os::PathResolver resolver(&krCompareNoCase);
}

std::optional<std::string> krResolveDiskPath(const krString& name)
{
    return resolver.Resolve(name.ToUtf8());
}

std::string krResolveDiskWritePath(const krString& name)
{
    return resolver.ResolveForWrite(name.ToUtf8());
}

krString krJoinPath(const krString& folder, const krString& name)
{
    // No separator is added: "maps\" + "a.bsp" gives "maps\a.bsp", but "maps" + "a.bsp" gives
    // "mapsa.bsp".
    std::u16string text(folder.View());
    text += name.View();
    return krString(std::u16string_view(text));
}
