// The formatter on fuzz-made formats and arguments. A format gives the same
// text whatever room it is given: with less room, exactly the first characters
// and TooLong; a refused format or argument is refused with any room. The
// buffer form and krString::Format agree with it and never write past their room.
#include "engine/core/base/krString.h"
#include "fuzz/engine/core/base/FormatFuzzInput.h"
#include "fuzz/support/FuzzCheck.h"

#include <memory>

namespace
{

// Room for a few fields of the widest kind (2^20 characters).
constexpr size_t kRoom = size_t(4) << 20;

void CheckLimited(const std::u16string& whole, krFormatResult wholeResult, const fuzz::FormatFuzzInput& input,
                  size_t room)
{
    std::u16string text;
    const krFormatResult result = krFormatAppend(text, input.format, input.args, room);
    if (result == krFormatResult::TooLong) FUZZ_CHECK(text.size() == room);
    switch (wholeResult)
    {
    case krFormatResult::Ok:
        FUZZ_CHECK(result == (whole.size() > room ? krFormatResult::TooLong : krFormatResult::Ok));
        FUZZ_CHECK(text == whole.substr(0, room));
        break;
    case krFormatResult::BadFormat:
        // The fault may lie beyond the room.
        FUZZ_CHECK(result != krFormatResult::Ok);
        break;
    case krFormatResult::TooLong:
        FUZZ_CHECK(result == krFormatResult::TooLong);
        break;
    }
}

void CheckBuffer(const std::u16string& whole, krFormatResult wholeResult, const fuzz::FormatFuzzInput& input,
                 size_t capacity)
{
    // Exactly the capacity, so that a write past it is caught.
    const auto buffer = std::make_unique<char16_t[]>(std::max<size_t>(capacity, 1));
    buffer[0] = u'#';
    const std::u16string format(input.format);
    const int32_t length = FormatToBufferV(buffer.get(), capacity, format.c_str(), input.args);
    if (capacity == 0)
    {
        FUZZ_CHECK(length == 0 && buffer[0] == u'#');
        return;
    }
    // The text may hold NULs of its own (%c of 0), so it is compared by length.
    const size_t kept = std::min(whole.size(), capacity - 1);
    const std::u16string_view written(buffer.get(), kept);
    if (wholeResult == krFormatResult::Ok && whole.size() < capacity - 1)
    {
        FUZZ_CHECK(length == int32_t(whole.size()));
        FUZZ_CHECK(written == whole && buffer[kept] == 0);
        return;
    }
    FUZZ_CHECK(length == 0);
    FUZZ_CHECK(buffer[capacity - 1] == 0);
    if (wholeResult == krFormatResult::Ok) FUZZ_CHECK(written == std::u16string_view(whole).substr(0, kept));
}

void CheckStringFormat(const std::u16string& whole, krFormatResult wholeResult,
                       const fuzz::FormatFuzzInput& input)
{
    krString result;
    krString::FormatV(result, std::u16string(input.format).c_str(), input.args);
    if (wholeResult == krFormatResult::Ok && whole.size() <= krString::kMaxFormatLength)
        FUZZ_CHECK(result.View() == whole);
    else
        FUZZ_CHECK(result.IsEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::FormatFuzzInput input = fuzz::ParseFormatFuzzInput(data, size);
    std::u16string whole;
    const krFormatResult result = krFormatAppend(whole, input.format, input.args, kRoom);
    FUZZ_CHECK(result != krFormatResult::TooLong || whole.size() == kRoom);
    if (result == krFormatResult::Ok) FUZZ_CHECK(whole.size() < kRoom);

    CheckLimited(whole, result, input, input.room);
    CheckLimited(whole, result, input, 0);
    CheckBuffer(whole, result, input, input.room);
    CheckBuffer(whole, result, input, 1);
    CheckStringFormat(whole, result, input);
    return 0;
}
