#pragma once
// The time playback follows: the system's clock, or one tests move by hand.
#include <cstdint>

namespace media
{

class MediaClock
{
public:
    virtual ~MediaClock() = default;
    virtual int64_t NowMicroseconds() = 0;
    virtual void SleepMicroseconds(int64_t duration) = 0;
};

class SystemMediaClock : public MediaClock
{
public:
    int64_t NowMicroseconds() override;
    // Sleeps whole milliseconds, rounded up.
    void SleepMicroseconds(int64_t duration) override;
};

// Time stands still until someone sleeps on it or moves it.
class ManualMediaClock : public MediaClock
{
public:
    int64_t NowMicroseconds() override { return now_; }
    void SleepMicroseconds(int64_t duration) override { Advance(duration); }
    void Advance(int64_t duration) { now_ += duration > 0 ? duration : 0; }

private:
    int64_t now_ = 0;
};

} // namespace media
