// The movie decoder on fuzz-made files read from memory. A refused file leaves
// no decoder and says why; an accepted one hands out pictures within the
// limits, each numbered one after the other, at times that never go back nor
// jump further than the decoder allows, converted into the pixels the frame
// describes, the same each time, until it ends or says why it stopped.
#include "fuzz/support/FuzzCheck.h"
#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace
{

// Small limits keep every run fast and let the fuzzer reach the refusals.
constexpr media::VideoLimits kLimits{160, 120};
// Pictures looked at per input: enough to pass the first packets and the timing.
constexpr uint64_t kMaxPictures = 24;
constexpr int64_t kMinFrameMicroseconds = 1000;
constexpr int64_t kMaxFrameMicroseconds = 10000000;

void CheckPicture(const media::VideoFrame& frame, uint64_t number, int64_t previousTime)
{
    FUZZ_CHECK(frame.bytes != nullptr);
    FUZZ_CHECK(frame.width >= 1 && frame.width <= kLimits.maxWidth);
    FUZZ_CHECK(frame.height >= 1 && frame.height <= kLimits.maxHeight);
    FUZZ_CHECK(frame.pitch == frame.width * 4);
    FUZZ_CHECK(frame.number == number);
    if (number == 0)
        FUZZ_CHECK(frame.timeMicroseconds == 0);
    else
        FUZZ_CHECK(frame.timeMicroseconds >= previousTime &&
                   frame.timeMicroseconds - previousTime <= kMaxFrameMicroseconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    std::unique_ptr<media::VideoDecoder> decoder =
        media::VideoDecoder::Open(media::OpenMemoryInput(std::span(data, size)), kLimits, error);
    if (!decoder)
    {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(!decoder->Failed());
    int64_t previousTime = 0;
    for (uint64_t number = 0; number < kMaxPictures; ++number)
    {
        FUZZ_CHECK(decoder->GetNumber() == number);
        const int64_t duration = decoder->GetDurationMicroseconds();
        FUZZ_CHECK(duration >= kMinFrameMicroseconds && duration <= kMaxFrameMicroseconds);
        media::VideoFrame frame;
        if (!decoder->Convert(frame))
        {
            FUZZ_CHECK(decoder->Failed() && !decoder->GetError().empty());
            break;
        }
        CheckPicture(frame, number, previousTime);
        // Converting the same picture again reads every byte and gives the same ones.
        const std::vector<uint8_t> pixels(frame.bytes, frame.bytes + size_t(frame.pitch) * frame.height);
        FUZZ_CHECK(decoder->Convert(frame));
        FUZZ_CHECK(std::equal(pixels.begin(), pixels.end(), frame.bytes));
        previousTime = frame.timeMicroseconds;
        if (!decoder->Advance())
        {
            // The picture before the end or the damage stays the current one.
            FUZZ_CHECK(decoder->GetNumber() == number);
            FUZZ_CHECK(!decoder->Advance());
            break;
        }
    }
    return 0;
}
