#pragma once
// printf-style formatting over UTF-16 text. Conventions of the engine's wide
// formats: "%s" and "%ls" print wide text and "%S" / "%hs" narrow (UTF-8) text;
// "%c" a wide character and "%C" / "%hc" a narrow one. Arguments are typed, so a
// conversion is checked against the value it receives: a number for "%s" or text
// for "%d" is a format error, never a read of the wrong thing. Text arguments
// print what they hold whichever of the text conversions names them. Numbers
// always print in the "C" locale.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class krString;

// One argument of a format, with the kind of value it carries.
class krFormatArg
{
public:
    enum class Kind : uint8_t
    {
        Integer,
        Float,
        WideText,
        NarrowText,
        Pointer,
    };

    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) krFormatArg(T value) : kind_(Kind::Integer)
    {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        if constexpr (std::is_signed_v<U>)
            integer_.bits = uint64_t(int64_t(U(value)));
        else
            integer_.bits = uint64_t(U(value));
        integer_.bytes = uint8_t(sizeof(U));
    }
    krFormatArg(double value) : kind_(Kind::Float) { number_ = value; }
    krFormatArg(long double value) : kind_(Kind::Float) { number_ = double(value); }
    krFormatArg(const char16_t* text) : kind_(Kind::WideText) { text_ = {text, kNulTerminated}; }
    krFormatArg(const char* text) : kind_(Kind::NarrowText) { text_ = {text, kNulTerminated}; }
    krFormatArg(std::u16string_view text) : kind_(Kind::WideText) { text_ = {text.data(), text.size()}; }
    krFormatArg(std::string_view text) : kind_(Kind::NarrowText) { text_ = {text.data(), text.size()}; }
    krFormatArg(const std::u16string& text) : krFormatArg(std::u16string_view(text)) {}
    krFormatArg(const std::string& text) : krFormatArg(std::string_view(text)) {}
    krFormatArg(const krString& text); // defined in krString.h
    krFormatArg(std::nullptr_t) : kind_(Kind::Pointer) { pointer_ = nullptr; }

    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
        krFormatArg(T* pointer)
        : kind_(Kind::Pointer)
    {
        pointer_ = static_cast<const volatile void*>(pointer);
    }

    Kind GetKind() const { return kind_; }
    // The integer's bits sign- or zero-extended from its own type, and that type's size.
    uint64_t IntegerBits() const { return integer_.bits; }
    unsigned IntegerBytes() const { return integer_.bytes; }
    double Number() const { return number_; }
    // Wide or narrow text; null when the caller passed a null pointer.
    const void* TextData() const { return text_.data; }
    // The text's length, or kNulTerminated when it ends at its first NUL.
    size_t TextLength() const { return text_.length; }
    const volatile void* Address() const { return kind_ == Kind::Pointer ? pointer_ : text_.data; }

    static constexpr size_t kNulTerminated = SIZE_MAX;

private:
    struct Integer
    {
        uint64_t bits;
        uint8_t bytes;
    };
    struct Text
    {
        const void* data;
        size_t length;
    };

    Kind kind_;
    union
    {
        Integer integer_;
        double number_;
        Text text_;
        const volatile void* pointer_;
    };
};

using krFormatArgs = std::span<const krFormatArg>;

enum class krFormatResult
{
    Ok,
    TooLong,   // more than the allowed number of characters
    BadFormat, // malformed format, missing argument, or an argument of the wrong kind
};

// Appends the formatted text to out. Stops as soon as out would hold more than
// maxLength characters and reports TooLong; out then holds a prefix that stops
// exactly at maxLength characters.
krFormatResult krFormatAppend(std::u16string& out, std::u16string_view format, krFormatArgs args,
                              size_t maxLength);
// The same for a UTF-8 format, read as it stands: its text is converted as it is
// appended, so no widened copy of the format is made.
krFormatResult krFormatAppend(std::u16string& out, std::string_view utf8Format, krFormatArgs args,
                              size_t maxLength);

template <class... Args> std::array<krFormatArg, sizeof...(Args)> krMakeFormatArgs(const Args&... args)
{
    return {krFormatArg(args)...};
}

// Formats into a caller buffer of capacity characters. Returns the length when
// the text is shorter than capacity - 1 characters; otherwise (or on a format
// error) the buffer keeps the first capacity - 1 characters, ends with NUL and 0
// is returned. Capacity 0 leaves the buffer untouched.
int32_t FormatToBufferV(char16_t* buffer, size_t capacity, const char16_t* format, krFormatArgs args);

template <class... Args>
int32_t FormatToBuffer(char16_t* buffer, size_t capacity, const char16_t* format, const Args&... args)
{
    const auto list = krMakeFormatArgs(args...);
    return FormatToBufferV(buffer, capacity, format, list);
}
