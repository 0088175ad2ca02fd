#pragma once
// Stand-ins for the shared render matrices and the alpha lighting until the
// lighting renderers are built: entities that handle nothing. Delete when
// krRenderUtils and krAlphaBlend land.
#include "engine/core/base/krClass.h"

class krGameLayer;
class krShaderParams;

class krRenderUtils : public krMessageReceiver
{
    KR_CLASS(krRenderUtils, krMessageReceiver)
public:
    krRenderUtils(krGameLayer*, krShaderParams*) {}
};

class krAlphaBlend : public krMessageReceiver
{
    KR_CLASS(krAlphaBlend, krMessageReceiver)
public:
    explicit krAlphaBlend(krShaderParams*) {}
};
