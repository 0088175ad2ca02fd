/*
 * Hands out child lineages under a shared family and refuses past the depth or live limit, with
 * one console line per family.
 */
#include "game/fx/core/krEffectLineage.h"

#include "engine/core/console/krConsoleHub.h"

#include <memory>

krEffectLineage& krEffectLineage::AsParent(const krString& name)
{
    if (!family_)
    {
        family_ = std::make_shared<krEffectFamily>();
        family_->rootName = name;
    }
    return *this;
}

bool krEffectLineage::Child(const krString& refusal, krEffectLineage& child)
{
    // A parent without a family gets one here with an empty root name, and a name given to
    // AsParent later is then ignored.
    krEffectFamily& family = *AsParent(krString()).family_;
    const bool deep = depth_ + 1 > kMaxChainDepth;
    if (deep || family.live >= kMaxLive)
    {
        if (!family.refusalSaid)
        {
            if (deep)
                krConsoleHub::Printf("^1%ls: effects started by effects %d deep", refusal, kMaxChainDepth);
            else
                krConsoleHub::Printf("^1%ls: %d effects started by %ls live", refusal, kMaxLive,
                                     family.rootName);
        }
        family.refusalSaid = true;
        return false;
    }
    child.family_ = family_;
    child.depth_ = depth_ + 1;
    return true;
}
