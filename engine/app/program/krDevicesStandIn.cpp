#include "engine/app/program/krDevicesStandIn.h"

#include "engine/video/krVideoStandIn.h"

std::unique_ptr<krVideo> CreateVideoDevice(int32_t)
{
    return std::make_unique<krVideoStandIn>();
}
