#pragma once
// An object that keeps device-bound state and rebuilds it when the device loses
// and re-creates its resources (a lost device, a new video mode or size).
class krVideo;

class krVideoListener
{
public:
    krVideoListener() = default;
    krVideoListener(const krVideoListener&) = delete;
    krVideoListener& operator=(const krVideoListener&) = delete;
    // Leaves the device it is registered with.
    virtual ~krVideoListener();

    // Before the device lets go of its device-bound resources.
    virtual void OnDeviceLost(krVideo* video) = 0;
    // After the device has made them again.
    virtual void OnDeviceReset(krVideo* video) = 0;

    // The device it is registered with; null when none. The device sets it.
    krVideo* Device = nullptr;
};
