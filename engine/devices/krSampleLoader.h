#pragma once
// Sample loaders turn sound files of one format into samples; the sound factory
// asks the loaders of the program-wide list in order.
#include <memory>
#include <vector>

class krSampleLoader
{
public:
    virtual ~krSampleLoader() = default;
};

enum class krSampleFormat
{
    Wav,
    Ogg,
    Mp3,
};

std::vector<std::unique_ptr<krSampleLoader>>& SoundLoaders();

std::unique_ptr<krSampleLoader> CreateSampleLoader(krSampleFormat format);
