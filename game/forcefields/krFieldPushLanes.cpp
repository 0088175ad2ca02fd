/*
 * Fills the column arrays of krFieldPushLanes and works every lane out at once. For each body it
 * finds the mean contact point, the unit direction and falloff from the field's centre, and the
 * first model's force and application point. Resize sets the lane count, and Set then fills a
 * lane's input columns from a contact sum and a body state. Work must run after that, before the
 * result getters are read.
 */
#include "game/forcefields/krFieldPushLanes.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "game/forcefields/krFieldBodySums.h"
#include "game/forcefields/krFieldRules.h"

#include <cmath>

void krFieldPushLanes::Resize(size_t lanes)
{
    lanes_ = lanes;
    // The vector only grows. Each column starts at column * lanes_, so a new lane count moves
    // every column, and whatever was there before means nothing.
    if (values_.size() < lanes * kColumns) values_.resize(lanes * kColumns);
}

void krFieldPushLanes::Set(size_t lane, const krFieldContactSum& contacts, const krFieldBodyState& state)
{
    At(kSumX)[lane] = contacts.sum.x;
    At(kSumY)[lane] = contacts.sum.y;
    At(kSumZ)[lane] = contacts.sum.z;
    At(kCount)[lane] = float(contacts.count);
    At(kAtX)[lane] = state.at.x;
    At(kAtY)[lane] = state.at.y;
    At(kAtZ)[lane] = state.at.z;
    At(kMass)[lane] = state.mass;
    At(kForceScale)[lane] = state.forceScale;
    At(kBlendOffset)[lane] = state.blendOffset;
}

void krFieldPushLanes::Work(const krFieldPushFrame& frame)
{
    const float *sumX = At(kSumX), *sumY = At(kSumY), *sumZ = At(kSumZ), *count = At(kCount);
    const float *atX = At(kAtX), *atY = At(kAtY), *atZ = At(kAtZ);
    const float *mass = At(kMass), *forceScale = At(kForceScale), *blendOffset = At(kBlendOffset);
    float *meanX = At(kMeanX), *meanY = At(kMeanY), *meanZ = At(kMeanZ), *falloff = At(kFalloff);
    float *directionX = At(kDirectionX), *directionY = At(kDirectionY), *directionZ = At(kDirectionZ);
    float *forceX = At(kForceX), *forceY = At(kForceY), *forceZ = At(kForceZ);
    float *pointX = At(kPointX), *pointY = At(kPointY), *pointZ = At(kPointZ);
    // Read once: the loop's stores could otherwise be the frame's.
    const krVertex c = frame.centre;
    const krVertex relForce = frame.relForce;
    const krVertex absForce = frame.absForce;
    const float minRadius = frame.minRadius;
    const float maxRadius = frame.maxRadius;
    const float worldSpaceBlend = frame.worldSpaceBlend;
    // The columns never overlap (-fopenmp-simd: both compilers vectorise without checking).
#pragma omp simd
    for (size_t i = 0; i < lanes_; ++i)
    {
        // The mean is the sum times 1/count, e.g. a sum of (6,0,3) over 3 points gives (2,0,1).
        const float share = 1.0f / count[i];
        const float mx = sumX[i] * share;
        const float my = sumY[i] * share;
        const float mz = sumZ[i] * share;
        const float tx = mx - c.x;
        const float ty = my - c.y;
        const float tz = mz - c.z;
        const float squared = tx * tx + ty * ty + tz * tz;
        // The falloff uses the exact distance, while the direction below uses the fast inverse
        // square root estimate.
        const float f = FieldFalloff(std::sqrt(squared), minRadius, maxRadius);
        // At the exact centre the estimate is huge but finite, so the direction is 0.
        const float r = krFastInverseSqrt(squared);
        const float dx = tx * r;
        const float dy = ty * r;
        const float dz = tz * r;
        const float offset = worldSpaceBlend - blendOffset[i];
        // worldSpaceBlend minus the body's offset, clamped to [0,1]. For example 0.7 - 0.2 = 0.5
        // puts the point halfway between the body's at and the centre.
        const float blend = offset < 0.0f ? 0.0f : (1.0f < offset ? 1.0f : offset);
        meanX[i] = mx;
        meanY[i] = my;
        meanZ[i] = mz;
        directionX[i] = dx;
        directionY[i] = dy;
        directionZ[i] = dz;
        falloff[i] = f;
        // The direction times relForce per axis, plus absForce, scaled by falloff, forceScale and
        // mass over 1500. For example dx 1, relForce.x 300, absForce.x 0, f 0.5, scale 1 and mass
        // 1500 give 150.
        forceX[i] = (dx * relForce.x + absForce.x) * f * forceScale[i] * mass[i] / 1500.0f;
        forceY[i] = (dy * relForce.y + absForce.y) * f * forceScale[i] * mass[i] / 1500.0f;
        forceZ[i] = (dz * relForce.z + absForce.z) * f * forceScale[i] * mass[i] / 1500.0f;
        // A blend of 0 keeps the body's own point, and 1 moves it onto the centre.
        pointX[i] = atX[i] + (c.x - atX[i]) * blend;
        pointY[i] = atY[i] + (c.y - atY[i]) * blend;
        pointZ[i] = atZ[i] + (c.z - atZ[i]) * blend;
    }
}
