#pragma once
// The input of FormatFuzz: a byte that sets the room of the limited runs, the
// format as UTF-8 up to a 0 byte, then arguments, each a kind byte and its
// value: an integer (a byte for its type, 8 bytes), a double (8 bytes), wide
// or narrow text (up to a 0 byte), a pointer (8 bytes), or a null pointer of
// each kind.
#include "engine/core/base/krFormat.h"
#include "engine/core/base/krString.h"
#include "fuzz/support/FuzzText.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace fuzz
{

enum class FormatArgKind : uint8_t
{
    Integer,
    Double,
    WideText,
    NarrowText,
    Pointer,
    NullPointer,
    NullWideText,
    NullNarrowText,
    Count,
};

struct FormatFuzzInput
{
    size_t room = 0;
    std::u16string format;
    std::vector<krFormatArg> args;
    // The texts the arguments point into.
    std::deque<std::u16string> wideTexts;
    std::deque<std::string> narrowTexts;
};

inline uint64_t TakeWord(std::string_view& text)
{
    uint64_t value = 0;
    const size_t count = std::min<size_t>(8, text.size());
    std::memcpy(&value, text.data(), count);
    text.remove_prefix(count);
    return value;
}

template <class T> krFormatArg IntegerArg(uint64_t bits)
{
    return krFormatArg(T(bits));
}

inline krFormatArg TakeInteger(std::string_view& text)
{
    const uint8_t type = text.empty() ? 0 : uint8_t(text[0]);
    text.remove_prefix(text.empty() ? 0 : 1);
    const uint64_t bits = TakeWord(text);
    switch (type % 8)
    {
    case 0:
        return IntegerArg<int32_t>(bits);
    case 1:
        return IntegerArg<uint32_t>(bits);
    case 2:
        return IntegerArg<int64_t>(bits);
    case 3:
        return IntegerArg<uint64_t>(bits);
    case 4:
        return IntegerArg<int16_t>(bits);
    case 5:
        return IntegerArg<uint8_t>(bits);
    case 6:
        return IntegerArg<bool>(bits & 1);
    default:
        return IntegerArg<char32_t>(bits);
    }
}

inline FormatFuzzInput ParseFormatFuzzInput(const uint8_t* data, size_t size)
{
    FormatFuzzInput input;
    std::string_view text = AsText(data, size);
    input.room = text.empty() ? 0 : uint8_t(text[0]) * 3;
    text.remove_prefix(text.empty() ? 0 : 1);
    const std::string_view format = TakeUntil(text, '\0');
    input.format = krString::FromUtf8Bytes(format.data(), format.size()).View();
    // The buffer forms take the format up to its first NUL.
    input.format.resize(std::min(input.format.find(u'\0'), input.format.size()));
    while (!text.empty())
    {
        const auto kind = FormatArgKind(uint8_t(text[0]) % uint8_t(FormatArgKind::Count));
        text.remove_prefix(1);
        switch (kind)
        {
        case FormatArgKind::Integer:
            input.args.push_back(TakeInteger(text));
            break;
        case FormatArgKind::Double:
        {
            const uint64_t bits = TakeWord(text);
            double number = 0;
            std::memcpy(&number, &bits, sizeof number);
            input.args.emplace_back(number);
            break;
        }
        case FormatArgKind::WideText:
        {
            const std::string_view utf8 = TakeUntil(text, '\0');
            input.wideTexts.emplace_back(krString::FromUtf8Bytes(utf8.data(), utf8.size()).View());
            input.args.emplace_back(std::u16string_view(input.wideTexts.back()));
            break;
        }
        case FormatArgKind::NarrowText:
            input.narrowTexts.emplace_back(TakeUntil(text, '\0'));
            input.args.emplace_back(input.narrowTexts.back().c_str());
            break;
        case FormatArgKind::Pointer:
            input.args.emplace_back(reinterpret_cast<const void*>(uintptr_t(TakeWord(text))));
            break;
        case FormatArgKind::NullPointer:
            input.args.emplace_back(nullptr);
            break;
        case FormatArgKind::NullWideText:
            input.args.emplace_back(static_cast<const char16_t*>(nullptr));
            break;
        default:
            input.args.emplace_back(static_cast<const char*>(nullptr));
            break;
        }
    }
    return input;
}

} // namespace fuzz
