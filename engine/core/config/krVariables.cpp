#include "engine/core/config/krVariables.h"

#include "engine/core/io/krFileWritePath.h"

namespace
{
krString FilterVariable(const krString& name, const krString& value)
{
    return name.EqualsW(u"WritePath") ? krNormaliseFolderPath(value) : value;
}
} // namespace

// Constant-initialised, so it is ready before any other static initialiser runs.
constinit krPropertyTable krVariables{&FilterVariable};

bool krIsSecretVariable(const krString& name)
{
    const krString trimmed = name.TrimLeft();
    return trimmed.EqualsW(u"DataPassword") || trimmed.EqualsW(u"DebugCode");
}
