/*
 * Checks file patterns from data against the write-name rule before any listing, and says on the
 * console why a pattern is refused or matches nothing.
 */
#include "game/fx/core/krEffectFilePatterns.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileWritePath.h"

bool IsEffectFilePattern(const krString& pattern, const char16_t* kind)
{
    if (krIsWriteNameAllowed(krWriteName(pattern), false)) return true;
    // A null kind refuses silently.
    if (kind) krConsoleHub::Printf("^1%ls %ls is not a data file name; not loaded", krString(kind), pattern);
    return false;
}

krStringArray ListEffectContainerFiles(const krString& pattern, const char16_t* kind)
{
    krStringArray files;
    if (!IsEffectFilePattern(pattern, kind)) return files;
    if (!ListFiles(files, pattern, true, true)) krConsoleHub::Printf("%ls not found", pattern);
    return files;
}
