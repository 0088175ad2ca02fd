/*
 * Keeps the audio listeners together with each one's placement as last computed for the mixer, all
 * under one spin lock. Add and Remove change the list under the lock. Update copies the list,
 * reads every listener outside the lock, then swaps the refreshed copy back in. FindNearest
 * searches only those stored placements, so a listener added since the last Update is compared at
 * its default placement.
 */
#include "engine/devices/audio/XA2Listeners.h"

#include <algorithm>
#include <cfloat>

void OrientListener(const krQuaternion& q, audio::Listener3D& placement)
{
    // Negating x, y and z gives the conjugate; the identity quaternion (0,0,0,1) yields front
    // (0,0,1) and top (0,1,0).
    const float a = -q.x, b = -q.y, c = -q.z, w = q.w;
    placement.front = {2 * (a * c + b * w), 2 * (b * c - a * w), 1 - 2 * (a * a + b * b)};
    placement.top = {2 * (a * b - c * w), 1 - 2 * (a * a + c * c), 2 * (b * c + a * w)};
}

void XA2Listeners::Add(krAudioListener* listener)
{
    os::SpinLockGuard guard(lock_);
    entries_.push_back({listener, {}});
}

void XA2Listeners::Remove(krAudioListener* listener)
{
    os::SpinLockGuard guard(lock_);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [listener](const Entry& entry) { return entry.listener == listener; });
    // Only the first match is erased, so a listener added twice is still present once.
    if (found != entries_.end()) entries_.erase(found);
}

void XA2Listeners::Update()
{
    // The listener objects are read outside the lock; only the main thread
    // adds and removes, so the list read here stays as it is.
    std::vector<Entry> updated;
    {
        os::SpinLockGuard guard(lock_);
        updated = entries_;
    }
    for (Entry& entry : updated)
    {
        entry.placement.position = ToVec3(entry.listener->GetPosition());
        entry.placement.velocity = ToVec3(entry.listener->GetVelocity());
        OrientListener(entry.listener->GetOrientation(), entry.placement);
    }
    os::SpinLockGuard guard(lock_);
    // The copy replaces the whole list, so this relies on no Add or Remove having happened since
    // the copy above.
    entries_.swap(updated);
}

bool XA2Listeners::FindNearest(const krVertex& position, audio::Listener3D& nearest) const
{
    os::SpinLockGuard guard(lock_);
    float best = FLT_MAX;
    const Entry* found = nullptr;
    for (const Entry& entry : entries_)
    {
        const audio::Vec3& p = entry.placement.position;
        const float dx = p.x - position.x, dy = p.y - position.y, dz = p.z - position.z;
        // Squared distance is enough for comparing and avoids a square root.
        const float distance = dx * dx + dy * dy + dz * dz;
        // The strict comparison keeps the earlier entry on a tie.
        if (distance < best)
        {
            best = distance;
            found = &entry;
        }
    }
    if (found) nearest = found->placement;
    return found != nullptr;
}

size_t XA2Listeners::Count() const
{
    os::SpinLockGuard guard(lock_);
    return entries_.size();
}
