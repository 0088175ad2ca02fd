/*
 * Makes a loader for any format, which only records that format.
 */
#include "engine/devices/krSampleLoaderStandIn.h"

std::unique_ptr<krSampleLoader> CreateSampleLoader(krSampleFormat format)
{
    return std::make_unique<krSampleLoaderStandIn>(format);
}
