#pragma once
// The program's command line: one line of tokens separated by single spaces.
// Tokens of the form name=value set configuration variables; a few switches
// change how the program starts.
#include "engine/core/base/krString.h"
#include "engine/core/io/krFile.h"

// Cut at every space: no quoting and no trimming, so two spaces give an empty
// token, and an empty line gives one empty token.
krStringArray SplitCommandLine(const krString& line);

// Every token holding "=" sets the variable named by the text before its first
// "=" to the text after it, whatever else the token is.
void SetCommandLineVariables(const krStringArray& tokens);

// Acts on each token by the first rule that matches, case-insensitively: one that
// ends with ".lua" is left alone; "OutputFiles=1..." switches the output files
// on; "ForcePath=1..." makes the program's folder the working folder;
// "Service=<name>" runs the program as that service. False when the service has
// already run the program body, which must then not run again.
bool HandleCommandLine(const krStringArray& tokens);
