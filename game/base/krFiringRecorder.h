#pragma once
// What the mission nodes need of the replay recorder: its clock and the record
// of one message. The game root's recorder implements it.
#include <cstdint>

class krFiringRecorder
{
public:
    // The recording time so far, in seconds.
    virtual float GetClock() const = 0;
    // Appends the message as an event of the recording at the time given.
    virtual int32_t RecordMessage(float time, int32_t targetId, int32_t messageId, const void* payload,
                                  int32_t size, int32_t connection1, int32_t connection2) = 0;

protected:
    ~krFiringRecorder() = default;
};
