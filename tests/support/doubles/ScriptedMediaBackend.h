#pragma once
// A media backend tests drive: it fails at a chosen step, completes after a
// chosen number of waits on its clock, can show a solid frame at every wait,
// and records what its sessions were asked.
#include "platform/media/MediaSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace media
{

class ScriptedMediaBackend : public MediaBackend
{
public:
    explicit ScriptedMediaBackend(MediaClock& clock) : clock_(clock) {}

    std::unique_ptr<MediaSession> CreateSession(std::string& error) override;

    // The step that fails from now on; 0: none.
    void SetFailingStep(int32_t step) { failingStep_ = step; }
    // The wait that reports completion (1: the first); 0 or less: never.
    void SetWaitsToComplete(int32_t waits) { waitsToComplete_ = waits; }
    // A frame of one colour (blue, green, red, alpha bytes as 0xAARRGGBB) shown
    // at every wait; a width of 0 shows none.
    void SetFrame(uint32_t width, uint32_t height, uint32_t colour);

    // What the sessions were asked, oldest first: "create", "open <path>",
    // "acquire <step>", "run", "wait <ms>", "stop", "destroy".
    const std::vector<std::string>& GetCalls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int32_t GetLiveSessions() const { return liveSessions_; }

private:
    friend class ScriptedMediaSession;

    bool Fails(MediaStep step) const { return failingStep_ == int32_t(step); }

    MediaClock& clock_;
    int32_t failingStep_ = 0;
    int32_t waitsToComplete_ = 1;
    uint32_t frameWidth_ = 0;
    uint32_t frameHeight_ = 0;
    std::vector<uint8_t> frame_;
    std::vector<std::string> calls_;
    int32_t liveSessions_ = 0;
};

} // namespace media
