#pragma once
// Stand-ins for the environment effects until they are built: entities that
// draw nothing. Delete when the environment rendering lands.
#include "engine/core/base/krClass.h"

class krGameLayer;
class krShaderParams;

class krRain : public krMessageReceiver
{
    KR_CLASS(krRain, krMessageReceiver)
};

class krLensDrops : public krMessageReceiver
{
    KR_CLASS(krLensDrops, krMessageReceiver)
};

// Foliage from its description file; a file that cannot be read gives
// "Reading error in <file>".
class krFoliage : public krMessageReceiver
{
    KR_CLASS(krFoliage, krMessageReceiver)
public:
    krFoliage(krGameLayer* layer, krShaderParams* params, const krString& fileName);

    const krString& GetFileName() const { return fileName_; }

private:
    krString fileName_;
};
