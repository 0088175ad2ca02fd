#pragma once
// The engine's string: a one-pointer handle to a shared, reference-counted block
// of UTF-16 text, copied only when a sharer writes (copy-on-write). A null handle
// is the empty string and every operation accepts it. Comparisons, searches and
// the name hash ignore case; strings may cross threads (the counts are atomic).
#include "engine/core/base/krFormat.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Where an operation starts and how many characters it takes.
struct krStringPos
{
    int32_t start = 0;
    int32_t count = 0;
};

class krString
{
public:
    // Always a null handle; lookups that find nothing hand out a reference to it.
    static const krString Empty;

    constexpr krString() noexcept = default;
    krString(const krString& other) noexcept;
    krString(krString&& other) noexcept;
    // A null pointer gives a null handle.
    krString(const char16_t* text);
    explicit krString(std::u16string_view text);
    ~krString();

    krString& operator=(const krString& other);
    krString& operator=(krString&& other) noexcept;

    // UTF-8 input; malformed sequences become U+FFFD. The text must not be null.
    static krString FromUtf8(const char* utf8);
    static krString FromUtf8Bytes(const char* utf8, size_t byteCount);
    // byteCount -1: up to the NUL.
    static krString ConvertUtf8(const char* utf8, int32_t byteCount = -1);
    // Null empties the handle (other sharers keep their text).
    void AssignUtf8(const char* utf8);

    void Assign(const krString& other);
    // An unshared deep copy; empty text gives a null handle.
    krString Clone() const;
    // This handle's own writable text, unshared first when needed.
    std::u16string& Detach();
    // Another handle holds this text too.
    bool IsShared() const;
    void Release();

    // Gives a null handle an empty block of its own first.
    const char16_t* GetText();
    // Never allocates; a null handle reads as "".
    const char16_t* CStr() const;
    // Stored character count (text may hold NUL characters).
    int32_t Length() const;
    // Characters before the first NUL.
    int32_t GetLength();
    std::u16string_view View() const;
    bool IsEmpty() const { return Length() == 0; }

    bool Equals(const krString& other) const;
    bool NotEquals(const krString& other) const { return !Equals(other); }
    // A null pointer equals the empty string only.
    bool EqualsW(const char16_t* text) const;
    bool NotEqualsW(const char16_t* text) const { return !EqualsW(text); }
    bool EqualsUtf8(const char* utf8) const;
    bool NotEqualsUtf8(const char* utf8) const { return !EqualsUtf8(utf8); }
    // The key order of every map keyed by krString; agrees with Equals.
    bool Less(const krString& other) const;
    bool StartsWith(const krString& prefix) const;
    bool EndsWith(const krString& suffix) const;
    bool StartsWithW(const char16_t* prefix) const;
    bool EndsWithW(const char16_t* suffix) const;

    krString Substring(krStringPos pos) const;
    krString SubstringFrom(int32_t start) const;
    // Leading spaces and NULs (tabs stay).
    krString TrimLeft() const;
    // Trailing spaces, NULs and tabs.
    krString TrimRight() const;
    krString Trim() const;

    // n counts matches from 1. Find gives Length when nothing is found,
    // ReverseFind -1; both ignore case.
    int32_t Find(const krString& needle, int32_t n = 1, int32_t start = 0) const;
    int32_t ReverseFind(const krString& needle, int32_t n, int32_t start) const;
    // Exact code units. FindChar gives Length when nothing is found, ReverseFindChar -1.
    int32_t FindChar(char16_t c, int32_t n = 1, int32_t start = 0) const;
    int32_t ReverseFindChar(char16_t c, int32_t n, int32_t start) const;

    // Parsed from pos.start as C's strtol (base 10) / strtod in the "C" locale; 0 without a number.
    int32_t ToInt(krStringPos pos = {}) const;
    float ToFloat(krStringPos pos = {}) const;

    // Case-insensitive name hash (ASCII letters folded).
    uint32_t Hash() const;
    // Case-sensitive hash of the text's bytes.
    uint32_t HashBytes() const;
    // One step of the engine's CRC-32 (MSB first, polynomial 0x04C11DB7) that all
    // its name hashes share.
    static uint32_t HashStep(uint32_t reg, uint8_t byte);
    static constexpr uint32_t kHashSeed = 234235;

    // Wide printf format; a result longer than kMaxFormatLength characters, or a
    // format error, gives an empty string.
    template <class... Args> static krString Format(const char16_t* format, const Args&... args)
    {
        krString result;
        FormatV(result, format, krMakeFormatArgs(args...));
        return result;
    }
    static void FormatV(krString& result, const char16_t* format, krFormatArgs args);
    template <class... Args> void AssignFormat(const char16_t* format, const Args&... args)
    {
        FormatV(*this, format, krMakeFormatArgs(args...));
    }
    static constexpr size_t kMaxFormatLength = 4095;
    // The texts one after another, whatever their length (where Format would
    // give up on a long path).
    static krString Joined(std::initializer_list<std::u16string_view> parts);

    // The whole text as UTF-8 (sized by its real UTF-8 length).
    std::string ToUtf8() const;
    std::string DupUtf8() const { return ToUtf8(); }
    // Whole characters that fit capacity - 1 bytes, then NUL; returns buffer.
    char* CopyUtf8(char* buffer, size_t capacity) const;

private:
    struct Block;
    explicit krString(Block* block) : block_(block) {}

    Block* block_ = nullptr;
};

inline krFormatArg::krFormatArg(const krString& text) : krFormatArg(text.CStr()) {}

// Comparator for ordered containers keyed by krString.
struct krStringLess
{
    bool operator()(const krString& a, const krString& b) const { return a.Less(b); }
};

// The name hash of C strings; 8-bit bytes are taken as signed chars.
uint32_t HashStringW(const char16_t* text);
uint32_t HashStringA(const char* text);

// Case-insensitive comparisons of plain C strings, with the order of krString::Less.
int CompareStringsNoCase(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB);
bool StrEqualNoCase(const char* a, const char* b);
bool WStrEqualNoCase(const char16_t* a, const char16_t* b);
bool StrStartsWithNoCase(const char* text, const char* prefix);
bool StrEndsWithNoCase(const char* text, const char* suffix);
float WStrToFloat(const char16_t* text);
int32_t WStrToInt(const char16_t* text);
