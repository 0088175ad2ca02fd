#pragma once
// Two class identities reserved for script parameters. Nothing is built on
// them and the registry has no factory for them, so a mission that names
// either stops with the reader's "Unknown ClassID" line.
#include "engine/core/base/krClass.h"

struct krScriptParameterImplBase
{
    KR_CLASS_IDENTITY(krScriptParameterImplBase)
};

struct krScriptParameter
{
    KR_CLASS_IDENTITY(krScriptParameter)
};
