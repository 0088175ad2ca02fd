#pragma once
// Where the mix goes: a sink has an output format and, once started, pulls
// mixed frames from its source on a thread of its own (or when told to).
#include "platform/audio/AudioFormat.h"

#include <cstdint>

namespace audio
{

class MixSource
{
public:
    // Fills frames interleaved float frames of the sink's format. Called by one
    // thread at a time.
    virtual void Render(float* out, uint32_t frames) = 0;

protected:
    ~MixSource() = default;
};

class Sink
{
public:
    virtual ~Sink() = default;

    virtual const OutputFormat& Format() const = 0;

    // Begins pulling from source, which must stay alive until Stop returns.
    virtual void Start(MixSource& source) = 0;
    // Once it returns the source is not called again. A sink is started once.
    virtual void Stop() = 0;
    // False when what it plays reaches nobody: the mix need only move on.
    virtual bool Heard() const { return true; }
};

} // namespace audio
