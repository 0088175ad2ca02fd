#pragma once
// Stand-in for the sample loaders until the devices subsystem is built: a loader
// that only knows its format. Delete with the other stand-ins of this folder.
#include "engine/devices/krSampleLoader.h"

class krSampleLoaderStandIn : public krSampleLoader
{
public:
    explicit krSampleLoaderStandIn(krSampleFormat format) : format(format) {}
    krSampleFormat format;
};
