/*
 * Runs the program as the service body and returns ServiceMain's result, ignoring the string it is
 * given.
 */
#include "engine/app/krProgram.h"
#include "engine/app/krServiceControl.h"

bool DispatchService(const krString&)
{
    return ServiceMain([] { RunProgram(); });
}
