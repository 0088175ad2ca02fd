#pragma once
// The listeners the output device positions 3D sounds for (one per local
// player's camera), as the mixer's placement wants them. Loader threads look
// listeners up while the main thread changes them, so every access is locked.
#include "engine/core/math/krVertex.h"
#include "engine/devices/audio/krAudioListener.h"
#include "platform/audio/Positioning.h"
#include "platform/os/SpinLock.h"

#include <vector>

inline audio::Vec3 ToVec3(const krVertex& v)
{
    return {v.x, v.y, v.z};
}

class XA2Listeners
{
public:
    // A new listener faces +z with +y up at the origin until the next Update.
    void Add(krAudioListener* listener);
    // The first entry of the listener; one never added changes nothing.
    void Remove(krAudioListener* listener);
    // Reads every listener's position, velocity and orientation.
    void Update();

    // The listener nearest to position; among equal distances the earliest
    // added. False when there is none.
    bool FindNearest(const krVertex& position, audio::Listener3D& nearest) const;

    size_t Count() const;

private:
    struct Entry
    {
        krAudioListener* listener;
        audio::Listener3D placement;
    };

    // A leaf: nothing is called while it is held.
    mutable os::SpinLock lock_;
    std::vector<Entry> entries_;
};

// The listener's front and top from its orientation: the conjugate rotation
// applied to +z and +y.
void OrientListener(const krQuaternion& orientation, audio::Listener3D& placement);
