#include "game/carattach/files/krAttachFileNames.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileWritePath.h"

bool IsAttachFileName(const krString& name)
{
    // The rule that keeps writes inside the write folder keeps these inside the mounts.
    if (krIsWriteNameAllowed(krWriteName(name), false)) return true;
    krConsoleHub::Printf("^1%ls is not a data file name; not loaded", name);
    return false;
}
