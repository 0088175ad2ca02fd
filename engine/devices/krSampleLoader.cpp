/*
 * Holds the program-wide loader list, created empty on first call and owning its loaders.
 */
#include "engine/devices/krSampleLoader.h"

std::vector<std::unique_ptr<krSampleLoader>>& SoundLoaders()
{
    static std::vector<std::unique_ptr<krSampleLoader>> loaders;
    return loaders;
}
