#pragma once
// What the script-line node needs of the program's script host: running one line
// of script text, whose errors the host reports. The application sets it at
// start-up; without one the node runs nothing.
#include "engine/core/base/krString.h"

class krScriptLineRunner
{
public:
    virtual void RunScriptLine(const krString& line) = 0;

protected:
    ~krScriptLineRunner() = default;
};

// Returns the runner it replaces.
krScriptLineRunner* SetScriptLineRunner(krScriptLineRunner* runner);
