#include "engine/app/program/krDevicesStandIn.h"

#include "engine/devices/krAudioStandIn.h"
#include "engine/video/krVideoStandIn.h"

std::unique_ptr<krVideo> CreateVideoDevice(int32_t)
{
    return std::make_unique<krVideoStandIn>();
}

std::unique_ptr<XboxAudio> CreateAudioDevice(int32_t driver)
{
    if (driver == 0) return std::make_unique<krAudioStandIn>();
    return std::make_unique<XboxAudio>();
}
