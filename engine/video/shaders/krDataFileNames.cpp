#include "engine/video/shaders/krDataFileNames.h"

#include "engine/core/io/krResourceFactory.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFileWritePath.h"

bool FindDataFile(const ResourceFactory& factory, krString& path, const krString& name, bool report)
{
    // The rule that keeps writes inside the write folder keeps these inside too.
    if (krIsWriteNameAllowed(krWriteName(name), false)) return factory.FindFile(path, name, report);
    if (report)
        krConsoleHub::Printf("%ls: %ls ^1%ls^7 not found!", factory.GetName(), factory.GetKind(), name);
    return false;
}
