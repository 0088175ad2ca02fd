/*
 * Runs RunProgram under ServiceMain and ignores the string argument.
 */
#include "engine/app/program/krProgram.h"
#include "engine/app/service/krServiceControl.h"

bool DispatchService(const krString&)
{
    return ServiceMain([] { RunProgram(); });
}
