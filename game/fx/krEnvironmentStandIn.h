#pragma once
// Stand-ins for the environment effects until they are built: entities that
// draw nothing. Delete when the environment rendering lands.
#include "engine/core/base/krClass.h"
#include "game/world/level/krLevelData.h"

#include <utility>

class krGameLayer;
class krShaderParams;

// Foliage from its description file (a file that cannot be read gives
// "Reading error in <file>") or from a level's checked foliage record, which
// the stand-in keeps.
class krFoliage : public krMessageReceiver
{
    KR_CLASS(krFoliage, krMessageReceiver)
public:
    krFoliage(krGameLayer* layer, krShaderParams* params, const krString& fileName);
    krFoliage(krGameLayer*, krShaderParams* params, krLevelFoliage record)
        : params(params), record(std::move(record))
    {
    }

    const krString& GetFileName() const { return fileName_; }

    krShaderParams* params = nullptr;
    krLevelFoliage record;

private:
    krString fileName_;
};
