#include "game/fx/krEffectSystemStandIn.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
bool HoldsPreloadElement(const krString& fileName)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    const int32_t size = stream->GetSize();
    if (size <= 0) return false;
    std::string bytes(size_t(size), '\0');
    bytes.resize(size_t(std::max(stream->Read(bytes.data(), size), 0)));
    return bytes.find("<PreloadFX") != std::string::npos;
}
} // namespace

krEffectCache& EffectCache()
{
    static krEffectCache cache;
    return cache;
}

krEffectSystem::krEffectSystem(const krString& fileName, bool loadFlag)
    : fileName_(fileName), loadFlag_(loadFlag)
{
    if (!FileExists(fileName))
    {
        krConsoleHub::Printf("%ls not found", fileName);
        return;
    }
    if (HoldsPreloadElement(fileName)) EffectCache().preloadRequested = true;
}

krEffectSystem::~krEffectSystem()
{
    // A cached definition that is gone must not be found again.
    std::erase_if(EffectCache().entries, [this](const auto& entry) { return entry.second == this; });
    for (const Child& child : children)
    {
        if (child.entityId != 0)
            krScene::DeleteEntityById(GetOwnerScene(), child.entityId, true);
        else
            child.entity->Release(true);
    }
}

void krEffectSystem::ReadOffset(const krPropertyTable& properties)
{
    localOffset =
        krMatrix34::FromRotation(krMatrix33::Identity, {properties.Get(u"OffsetX").GetFloat(0.0f),
                                                        properties.Get(u"OffsetY").GetFloat(0.0f),
                                                        properties.Get(u"OffsetZ").GetFloat(0.0f), 0.0f});
}
