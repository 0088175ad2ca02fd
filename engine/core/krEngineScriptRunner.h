#pragma once
// What the engine needs of the script host: running one line of script text. The
// engine runs its queued command lines and its per-frame "EngineTime = ..." line
// through it; the Lua host implements it, tests use a recording runner.
#include "engine/core/krString.h"

class krEngineScriptRunner
{
public:
    virtual ~krEngineScriptRunner() = default;

    // Compiles and runs the line as one chunk, expecting no results. Errors are the
    // runner's to report; the engine goes on with the next line either way.
    virtual void RunScriptLine(const krString& line) = 0;
};
