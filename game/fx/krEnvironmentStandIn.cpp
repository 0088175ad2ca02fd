/*
 * Building foliage from a file only checks that the file has some size and reports it when it does
 * not.
 */
#include "game/fx/krEnvironmentStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"

krFoliage::krFoliage(krGameLayer*, krShaderParams*, const krString& fileName) : fileName_(fileName)
{
    if (OpenFileRead(fileName)->GetSize() <= 0) krConsoleHub::Printf("Reading error in %ls", fileName);
}
