#pragma once
// Two driver class names that exist only as names: nothing makes objects of
// them, a scene asked for one finds none.
#include "engine/core/base/krClass.h"

struct krCarHUD
{
    KR_CLASS_IDENTITY(krCarHUD)
};

struct krGhostDriver
{
    KR_CLASS_IDENTITY(krGhostDriver)
};
