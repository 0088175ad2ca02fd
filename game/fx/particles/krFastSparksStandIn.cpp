/*
 * Sizes the spark ring, advances its clock and retires sparks whose end the clock has passed, and
 * stamps each added spark with the current clock as its birth time.
 */
#include "game/fx/particles/krFastSparksStandIn.h"

#include "engine/core/console/krConsoleHub.h"

namespace
{
// Handed to the ring on retire and on add; it leaves the record as it is.
void KeepSpark(krSparkRecord&) {}
} // namespace

bool krFastSparks::Init(int32_t count)
{
    // A count of 0 is accepted and sizes an empty ring.
    if (count < 0 || count > kMaxCount)
    {
        krConsoleHub::Printf("^1Spark pool of %d refused: 0 to %d sparks", count, kMaxCount);
        ring_.Resize(0, {});
        return false;
    }
    ring_.Resize(size_t(count), {});
    return true;
}

void krFastSparks::Update(krUpdateData* step)
{
    clock_ += step->stepTime;
    const float clock = clock_;
    // A NaN end never passes: such a spark leaves when the ring drops it.
    ring_.Retire([clock](const krSparkRecord& s) { return s.birthTime + s.lifetime < clock; }, KeepSpark);
}

void krFastSparks::AddSpark(const krSparkRecord& record)
{
    // The birth time is set only when the ring returns the added record.
    if (krSparkRecord* added = ring_.Add(record, KeepSpark)) added->birthTime = clock_;
}
