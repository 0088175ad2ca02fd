#pragma once
// The push shape of many bodies at once: the mean of each body's contact
// points, its direction and falloff from the field's centre, and the first
// force model's force and application point. Every value has an array of its
// own, so that the compiler works several bodies out per instruction; each
// body still takes exactly the float operations of the one-body form, in the
// same order, so its results are the same to the bit.
#include "engine/core/math/krVertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct krFieldContactSum;

// What every lane shares.
struct krFieldPushFrame
{
    krVertex centre;
    krVertex relForce;
    krVertex absForce;
    float minRadius = 0.0f;
    float maxRadius = 1.0f;
    float worldSpaceBlend = 0.0f;
};

// What the first model reads of a body.
struct krFieldBodyState
{
    krVertex at;
    float mass = 0.0f;
    float forceScale = 1.0f;
    float blendOffset = 0.0f;
};

class krFieldPushLanes
{
public:
    // Room for this many lanes; what the lanes held is lost.
    void Resize(size_t lanes);
    size_t Size() const { return lanes_; }
    // A body's contacts and what was read of it.
    void Set(size_t lane, const krFieldContactSum& contacts, const krFieldBodyState& state);
    // Works every lane out.
    void Work(const krFieldPushFrame& frame);

    krVertex Mean(size_t lane) const { return Read(kMeanX, lane); }
    // Unit vector from the centre to the mean; 0 at the exact centre.
    krVertex Direction(size_t lane) const { return Read(kDirectionX, lane); }
    float Falloff(size_t lane) const { return At(kFalloff)[lane]; }
    // The first model's force and where it acts.
    krVertex Force(size_t lane) const { return Read(kForceX, lane); }
    krVertex Point(size_t lane) const { return Read(kPointX, lane); }

private:
    enum Column : size_t
    {
        kSumX,
        kSumY,
        kSumZ,
        kCount,
        kAtX,
        kAtY,
        kAtZ,
        kMass,
        kForceScale,
        kBlendOffset,
        kMeanX,
        kMeanY,
        kMeanZ,
        kDirectionX,
        kDirectionY,
        kDirectionZ,
        kFalloff,
        kForceX,
        kForceY,
        kForceZ,
        kPointX,
        kPointY,
        kPointZ,
        kColumns
    };
    float* At(size_t column) { return values_.data() + column * lanes_; }
    const float* At(size_t column) const { return values_.data() + column * lanes_; }
    krVertex Read(size_t column, size_t lane) const
    {
        return {At(column)[lane], At(column + 1)[lane], At(column + 2)[lane], 0.0f};
    }

    size_t lanes_ = 0;
    // Column by column; kept for its storage.
    std::vector<float> values_;
};
