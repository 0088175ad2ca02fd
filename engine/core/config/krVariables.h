#pragma once
// The engine's configuration: one program-wide property table that the command
// line, the scripts, the option menus and the console fill and every subsystem
// reads by name. "WritePath" is kept ending with a separator whenever it is set.
#include "engine/core/config/krPropertyTable.h"

extern krPropertyTable krVariables;

// Variables whose values are never saved, listed or printed ("DataPassword",
// "DebugCode"); scripts may set them but not read them.
bool krIsSecretVariable(const krString& name);
// Variables that set up one run, given on its command line (the demo's own, the
// graphics back end and thread counts, the script pool, the random seed, the
// network addresses): Config.cfg never keeps them, so no later run inherits them.
bool krIsRunVariable(const krString& name);

// SaveVars to "Config.cfg"; a failure prints "Config.cfg could not be saved" with
// its reason.
bool SaveConfigFile(const krPropertyTable& table);

// A folder path that ends with a separator, so that names can be appended to it
// directly: '\' is added unless the path already ends with '\' or '/' ('/' when
// the path uses only '/'). The empty path stays empty.
krString krNormaliseFolderPath(const krString& path);
