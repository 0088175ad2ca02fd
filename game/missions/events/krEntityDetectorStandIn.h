#pragma once
// Stand-in for the entity detector until the event nodes are built: it keeps
// what it was made with and its owner, enters the scene and reports nothing by
// itself (tests send its owner the events). Delete when the entity detector
// lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krRunningGame;

class krEntityDetector : public krMessageReceiver
{
    KR_CLASS(krEntityDetector, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEntityDetector>&) {}

    // anchor: the entity the sphere follows, 0 for none; offset: the sphere's
    // centre (relative to the anchor's frame when there is one).
    krEntityDetector(krRunningGame* context, int32_t anchor, const krVertex* offset, float radius,
                     uint8_t autoDestroy, std::vector<int32_t> watched);

    void SetOwner(int32_t owner) { owner_ = owner; }
    int32_t GetOwner() const { return owner_; }

    krRunningGame* const context;
    const int32_t anchor;
    const krVertex offset;
    const float radius;
    const uint8_t autoDestroy;
    const std::vector<int32_t> watched;

private:
    int32_t owner_ = 0;
};
