#pragma once
// The ray that measures a description-built foliage's terrain: cast straight
// down at each cell corner, it keeps the highest surface it meets and, when
// that surface is a world object, whether foliage may grow there. Main thread,
// during level loading.
#include "engine/core/base/krClass.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/krPhysicsMessages.h"

#include <cstdint>

class krHeightRay : public krRayGeometry, public krMessageReceiver
{
    KR_CLASS(krHeightRay, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krHeightRay>& messages)
    {
        messages.Handle<krContact, &krHeightRay::OnContact>();
    }

    static constexpr float kNoHeight = -10000000000.0f;

    // length: the box's height and one unit more.
    explicit krHeightRay(float length);

    // Starts a cast: no height, no hit, foliage allowed.
    void Reset();
    virtual void OnContact(const krContact& contact);

    float bestHeight = kNoHeight;
    uint32_t foliageMask = 0xFFFFFFFFu;
    bool hit = false;
};

// The cell word for a cast: 0 without a hit, else the height level (kept
// below levels, 0 for a step that is not positive) added and the mask applied.
uint32_t FoliageHeightCell(uint32_t cell, const krHeightRay& ray, float bottom, float step, int32_t levels);
