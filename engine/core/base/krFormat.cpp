/*
 * Printf-style formatting into UTF-16 text, from a UTF-16 or a UTF-8 format. FormatAppend copies
 * literal runs and stops at each '%'. ParseConversion then reads the flags, width, precision, size
 * and type of the conversion. Convert passes the conversion to the formatter for its type, which
 * checks the kind of the argument and lays the field out through EmitField. Every write goes
 * through Writer, which enforces one length cap. Arguments are taken strictly in order, including
 * those used by '*'. Any bad conversion, a missing argument or an argument of the wrong kind
 * yields BadFormat; a truncated result yields TooLong.
 */
#include "engine/core/base/krFormat.h"

#include "platform/os/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{

// Widths and precisions beyond this are refused rather than allocated.
constexpr int kMaxField = 1 << 20;

// The length modifier. For integers it chooses how many bits of the argument are used; for %c and
// %C it decides whether the value is read as a single byte.
enum class SizeModifier
{
    None,
    Char,     // hh
    Short,    // h
    Long,     // l: 32 bits, as the engine's formats were written for
    LongLong, // ll, I64
    Int32,    // I32
    Native,   // I, z, j, t
    Wide,     // w
    LongDouble,
};

// One parsed conversion. Width 0 means no width and precision -1 means no precision.
struct Conversion
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    SizeModifier size = SizeModifier::None;
    char16_t type = 0;
};

// Appends to the output, never beyond its limit.
class Writer
{
public:
    // The limit applies to the whole string, including text out held before formatting began.
    // Appending to a long string therefore leaves less room.
    Writer(std::u16string& out, size_t maxLength) : out_(out), maxLength_(maxLength) {}

    bool Overflowed() const { return overflowed_; }

    void Put(std::u16string_view text)
    {
        if (overflowed_) return;
        // Room is 0 when out is already at or over the limit.
        const size_t room = maxLength_ - std::min(maxLength_, out_.size());
        if (text.size() > room)
        {
            // Keeps the part that fits and marks the overflow. After that, every Put, PutUtf8 and
            // Repeat does nothing.
            out_.append(text.substr(0, room));
            overflowed_ = true;
            return;
        }
        out_.append(text);
    }

    // ASCII (digits, signs, prefixes), widened in place.
    void Put(std::string_view ascii)
    {
        if (overflowed_ || ascii.empty()) return;
        const size_t room = maxLength_ - std::min(maxLength_, out_.size());
        const size_t n = std::min(ascii.size(), room);
        const size_t at = out_.size();
        out_.resize(at + n);
        std::copy_n(ascii.begin(), n, out_.begin() + ptrdiff_t(at));
        // Overflow is recorded only when some characters were actually cut off, so a text that
        // fills the room exactly still counts as fitting.
        overflowed_ = n < ascii.size();
    }

    // UTF-8 text, converted as it is appended.
    void PutUtf8(std::string_view utf8)
    {
        // When even the worst case fits, the text is appended with no temporary. Otherwise it is
        // converted first so Put can cut it at the limit.
        if (overflowed_) return;
        // A UTF-8 byte never yields more than one code unit.
        if (out_.size() + utf8.size() <= maxLength_)
            os::AppendUtf8AsUtf16(out_, utf8);
        else
            Put(std::u16string_view(os::Utf8ToUtf16(utf8)));
    }

    void Repeat(char16_t c, size_t count)
    {
        // Most fields have no padding.
        if (overflowed_ || count == 0) return;
        const size_t room = maxLength_ - std::min(maxLength_, out_.size());
        if (count > room)
        {
            out_.append(room, c);
            overflowed_ = true;
            return;
        }
        out_.append(count, c);
    }

private:
    std::u16string& out_;
    size_t maxLength_;
    bool overflowed_ = false;
};

// A converted value: sign or "0x" prefix, leading zeros, and the body, padded to
// the field width.
template <class Body>
void EmitField(Writer& writer, const Conversion& c, std::string_view prefix, size_t zeros, Body body,
               size_t bodyLength, bool zeroPadAllowed)
{
    const size_t used = prefix.size() + zeros + bodyLength;
    // For example, width 8, prefix "-" and body "42" use 3 characters, which leaves 5 characters
    // of padding.
    const size_t pad = size_t(c.width) > used ? size_t(c.width) - used : 0;
    if (c.left)
    {
        writer.Put(prefix);
        writer.Repeat(u'0', zeros);
        writer.Put(body);
        writer.Repeat(u' ', pad);
    }
    else if (c.zero && zeroPadAllowed)
    {
        writer.Put(prefix);
        // Zero padding goes between the sign and the digits, so %08d of -42 gives "-0000042".
        writer.Repeat(u'0', zeros + pad);
        writer.Put(body);
    }
    else
    {
        // Right-aligned by default: spaces come before the prefix.
        writer.Repeat(u' ', pad);
        writer.Put(prefix);
        writer.Repeat(u'0', zeros);
        writer.Put(body);
    }
}

bool IsSignedType(char16_t type)
{
    return type == u'd' || type == u'i';
}

// Gives the number of low bits of the argument that make up the value. The top bit of that width
// is the sign for %d and %i.
unsigned ValueBits(const Conversion& c, const krFormatArg& arg)
{
    switch (c.size)
    {
    case SizeModifier::Char:
        return 8;
    case SizeModifier::Short:
        return 16;
    case SizeModifier::Int32:
        return 32;
    case SizeModifier::LongLong:
    case SizeModifier::Native:
        return 64;
    default:
        // Wider values keep their width: a 64-bit count must not print truncated.
        return arg.IntegerBytes() > 4 ? 64 : 32;
    }
}

bool FormatInteger(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    if (arg.GetKind() != krFormatArg::Kind::Integer) return false;
    const unsigned bits = ValueBits(c, arg);
    const uint64_t mask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    // Two's complement at the chosen width. For example, %hhd of 255 masks to 0xFF; the top bit is
    // set, so the value becomes 1 and prints "-1".
    uint64_t value = arg.IntegerBits() & mask;
    bool negative = false;
    if (IsSignedType(c.type) && (value >> (bits - 1)) != 0)
    {
        negative = true;
        value = (~value + 1) & mask;
    }

    const int base = c.type == u'o' ? 8 : (c.type == u'x' || c.type == u'X') ? 16 : 10;
    char digits[24];
    size_t length = 0;
    // A zero value with precision 0 has no digits at all, so %.0d of 0 prints only padding.
    if (value != 0 || c.precision != 0)
        length = size_t(std::to_chars(digits, digits + sizeof digits, value, base).ptr - digits);
    if (c.type == u'X')
        std::transform(digits, digits + length, digits, [](char ch) { return char(std::toupper(ch)); });

    // Precision is a minimum digit count: %.5d of 42 adds 3 zeros and gives "00042".
    size_t zeros = c.precision > int(length) ? size_t(c.precision) - length : 0;
    std::string_view prefix;
    // Only one prefix is used, chosen in this order: a minus sign, a plus or space (for %d and %i
    // only), or 0x (for a non-zero hex value only).
    if (negative)
        prefix = "-";
    else if (IsSignedType(c.type) && c.plus)
        prefix = "+";
    else if (IsSignedType(c.type) && c.space)
        prefix = " ";
    else if (c.alternate && base == 16 && value != 0)
        prefix = c.type == u'X' ? "0X" : "0x";
    // The # flag on octal makes sure the digits start with 0. %#o of 8 gives "010", and %#.0o of 0
    // gives "0".
    if (c.alternate && base == 8 && zeros == 0 && (length == 0 || digits[0] != '0')) zeros = 1;
    // Zero padding applies only when no precision was given, so %08.3d pads with spaces.
    EmitField(writer, c, prefix, zeros, std::string_view(digits, length), length, c.precision < 0);
    return true;
}

// std::to_chars into out, which needs at most bound characters; on the stack
// unless a large precision asks for more. precision -1: the shortest form.
void ToChars(std::string& out, size_t bound, double value, std::chars_format format, int precision)
{
    // Precision -1 asks std::to_chars for the shortest form that reads back to the same value.
    const auto convert = [&](char* first, char* last)
    {
        return (precision < 0 ? std::to_chars(first, last, value, format)
                              : std::to_chars(first, last, value, format, precision))
            .ptr;
    };
    char local[128];
    // Results that fit in 128 characters are converted on the stack.
    if (bound <= sizeof local)
    {
        out.assign(local, convert(local, local + sizeof local));
        return;
    }
    // For larger results, the string is sized to the bound, then cut back to what was written.
    out.resize(bound);
    out.resize(size_t(convert(out.data(), out.data() + out.size()) - out.data()));
}

// Style e of printf with the given precision; returns the decimal exponent.
int ScientificDigits(double value, int precision, std::string& out)
{
    // The 32 extra characters cover the leading digit, the point and the exponent.
    ToChars(out, size_t(precision) + 32, value, std::chars_format::scientific, precision);
    const size_t e = out.find('e');
    int exponent = 0;
    // Skips 'e' and a '+' so from_chars reads "03" or "-05". For example, "1.5e+03" gives 3.
    std::from_chars(out.data() + e + (out[e + 1] == '+' ? 2 : 1), out.data() + out.size(), exponent);
    return exponent;
}

void FixedDigits(double value, int precision, std::string& out)
{
    // Up to 309 digits before the point.
    const size_t bound = (value < 1e15 ? 16 : 310) + size_t(precision) + 2;
    ToChars(out, bound, value, std::chars_format::fixed, precision);
}

// Strips zeros at the end of the fraction and keeps any exponent. "1.2300e+05" becomes "1.23e+05".
// "2.000" becomes "2", because a point with nothing after it is removed too.
void RemoveTrailingZeros(std::string& digits)
{
    const size_t point = digits.find('.');
    if (point == std::string::npos) return;
    const size_t exponent = std::min(digits.find('e'), digits.size());
    size_t last = exponent;
    while (last > point + 1 && digits[last - 1] == '0')
        --last;
    if (last == point + 1) --last;
    digits.erase(last, exponent - last);
}

// The # form always shows a point, placed before any exponent. %#.0f of 3 gives "3.", and "3e+00"
// becomes "3.e+00".
void EnsurePoint(std::string& digits)
{
    if (digits.find('.') == std::string::npos)
        digits.insert(std::min(digits.find('e'), digits.size()), 1, '.');
}

// Digits of a finite, non-negative value in the style of the conversion.
void FloatDigits(const Conversion& c, double value, std::string& digits)
{
    const char16_t style = char16_t(std::tolower(int(c.type)));
    const int precision = c.precision < 0 ? 6 : c.precision;
    if (style == u'f')
        FixedDigits(value, precision, digits);
    else if (style == u'e')
        ScientificDigits(value, precision, digits);
    else if (style == u'g')
    {
        // %g treats precision 0 as 1 significant digit.
        const int significant = precision == 0 ? 1 : precision;
        // The exponent is read from the rounded scientific form. For %g of 123456.0, precision 6
        // gives "1.23456e+05" with exponent 5. Since 6 > 5, fixed notation with 0 decimals follows
        // and gives "123456". For 1234567.0 the exponent is 6, so the scientific form
        // "1.23457e+06" is kept.
        const int exponent = ScientificDigits(value, significant - 1, digits);
        if (significant > exponent && exponent >= -4) FixedDigits(value, significant - 1 - exponent, digits);
        if (!c.alternate) RemoveTrailingZeros(digits);
    }
    else
        ToChars(digits, size_t(std::max(precision, 16)) + 32, value, std::chars_format::hex, c.precision);
    if (c.alternate) EnsurePoint(digits);
}

bool FormatFloat(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    if (arg.GetKind() != krFormatArg::Kind::Float) return false;
    const double value = arg.Number();
    const bool upper = c.type == u'E' || c.type == u'F' || c.type == u'G' || c.type == u'A';
    const bool hex = c.type == u'a' || c.type == u'A';
    std::string digits;
    const bool finite = std::isfinite(value);
    // Infinity and NaN get neither zero padding nor a 0x prefix.
    if (!finite)
        digits = std::isnan(value) ? "nan" : "inf";
    else
        FloatDigits(c, std::fabs(value), digits);
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char ch) { return char(std::toupper(ch)); });

    // The sign comes from the sign bit, so -0.0 prints "-0.000000".
    std::string prefix = std::signbit(value) ? "-" : c.plus ? "+" : c.space ? " " : "";
    if (hex && finite) prefix += upper ? "0X" : "0x";
    EmitField(writer, c, prefix, 0, std::string_view(digits), digits.size(), finite);
    return true;
}

// Counts code units up to the first NUL, but never more than limit.
size_t BoundedLength(const char16_t* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

size_t BoundedLength(const char* text, size_t limit)
{
    // With no limit, strlen finds the end first, so memchr is given a length that includes the
    // NUL.
    const void* nul = std::memchr(text, 0, limit == SIZE_MAX ? std::strlen(text) + 1 : limit);
    return nul ? size_t(static_cast<const char*>(nul) - text) : limit;
}

bool FormatText(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    // Precision caps the number of UTF-16 code units printed.
    const size_t limit = c.precision < 0 ? SIZE_MAX : size_t(c.precision);
    std::u16string converted;
    std::u16string_view text;
    if (arg.GetKind() == krFormatArg::Kind::WideText && arg.TextData())
    {
        const auto* data = static_cast<const char16_t*>(arg.TextData());
        // A length given with the argument is used as it is. Precision is applied only by the
        // substr that follows.
        const size_t length =
            arg.TextLength() == krFormatArg::kNulTerminated ? BoundedLength(data, limit) : arg.TextLength();
        text = std::u16string_view(data, length);
    }
    else if (arg.GetKind() == krFormatArg::Kind::NarrowText && arg.TextData())
    {
        const auto* data = static_cast<const char*>(arg.TextData());
        // A UTF-8 byte never yields more than one code unit, and three bytes at
        // most make one, so this many bytes hold the first limit units.
        const size_t byteLimit = limit >= SIZE_MAX / 3 ? SIZE_MAX : limit * 3;
        const size_t length = arg.TextLength() == krFormatArg::kNulTerminated ? BoundedLength(data, byteLimit)
                                                                              : arg.TextLength();
        // With neither width nor precision, the text goes straight to the writer.
        if (c.width == 0 && c.precision < 0)
        {
            writer.PutUtf8(std::string_view(data, length));
            return true;
        }
        converted = os::Utf8ToUtf16(std::string_view(data, length));
        text = converted;
    }
    else if (arg.GetKind() == krFormatArg::Kind::Pointer && arg.Address() == nullptr)
        text = u"(null)";
    else if (arg.GetKind() == krFormatArg::Kind::WideText || arg.GetKind() == krFormatArg::Kind::NarrowText)
        text = u"(null)";
    else
        return false;
    text = text.substr(0, limit);
    // Strings are never zero-padded.
    EmitField(writer, c, {}, 0, text, text.size(), false);
    return true;
}

bool FormatChar(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    if (arg.GetKind() != krFormatArg::Kind::Integer) return false;
    // %hc and %hC read one byte. %C does too unless l or w is given. Otherwise %c takes a UTF-16
    // unit. For example, %C of 0xE9 prints the replacement character.
    const bool narrow = c.size == SizeModifier::Short ||
                        (c.type == u'C' && c.size != SizeModifier::Long && c.size != SizeModifier::Wide);
    char16_t ch = char16_t(arg.IntegerBits());
    if (narrow)
    {
        // One byte of UTF-8 text is a character only when it is ASCII.
        const uint8_t byte = uint8_t(arg.IntegerBits());
        ch = byte < 0x80 ? byte : os::kReplacementChar;
    }
    EmitField(writer, c, {}, 0, std::u16string_view(&ch, 1), 1, false);
    return true;
}

bool FormatPointer(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    // Every argument kind except integer and float is accepted. The value is printed as Address().
    if (arg.GetKind() == krFormatArg::Kind::Integer || arg.GetKind() == krFormatArg::Kind::Float)
        return false;
    char digits[2 * sizeof(void*)];
    auto address = uintptr_t(arg.Address());
    // Fixed width, upper case and no prefix. For example, 8-byte pointers always give 16 digits.
    for (size_t i = sizeof digits; i-- > 0; address >>= 4)
        digits[i] = "0123456789ABCDEF"[address & 15];
    EmitField(writer, c, {}, 0, std::string_view(digits, sizeof digits), sizeof digits, false);
    return true;
}

// A format's code unit as UTF-16; the conversions themselves are ASCII.
char16_t Unit(char16_t c)
{
    return c;
}

// Zero-extends the byte so that bytes from 0x80 up never equal an ASCII character.
char16_t Unit(char c)
{
    return char16_t(uint8_t(c));
}

// Reads digits or '*' for a width or precision.
template <class Char>
bool ReadField(std::basic_string_view<Char> format, size_t& i, krFormatArgs args, size_t& nextArg, int& field)
{
    // '*' reads the next integer argument as a signed 32-bit value. Values outside ±kMaxField
    // fail. The caller treats a negative width as left-aligned and a negative precision as none.
    if (i < format.size() && Unit(format[i]) == u'*')
    {
        ++i;
        if (nextArg >= args.size() || args[nextArg].GetKind() != krFormatArg::Kind::Integer) return false;
        field = int(int32_t(uint32_t(args[nextArg++].IntegerBits())));
        return field >= -kMaxField && field <= kMaxField;
    }
    field = 0;
    while (i < format.size() && Unit(format[i]) >= u'0' && Unit(format[i]) <= u'9')
    {
        field = field * 10 + (Unit(format[i++]) - u'0');
        // A written number above kMaxField fails instead of overflowing.
        if (field > kMaxField) return false;
    }
    return true;
}

template <class Char> bool StartsWith(std::basic_string_view<Char> text, size_t i, std::string_view ascii)
{
    // Also false when i is past the end of the text.
    if (text.size() - std::min(i, text.size()) < ascii.size()) return false;
    for (size_t k = 0; k < ascii.size(); ++k)
        if (Unit(text[i + k]) != char16_t(ascii[k])) return false;
    return true;
}

template <class Char> SizeModifier ReadSize(std::basic_string_view<Char> format, size_t& i)
{
    struct Spelling
    {
        std::string_view text;
        SizeModifier size;
    };
    // Longer spellings come before their own prefixes, so "hh" is tried before "h", "ll" before
    // "l", and "I64" and "I32" before "I". "%I64d" thus reads as LongLong.
    static constexpr Spelling spellings[] = {
        {"hh", SizeModifier::Char},  {"h", SizeModifier::Short},      {"ll", SizeModifier::LongLong},
        {"l", SizeModifier::Long},   {"I64", SizeModifier::LongLong}, {"I32", SizeModifier::Int32},
        {"I", SizeModifier::Native}, {"z", SizeModifier::Native},     {"j", SizeModifier::Native},
        {"t", SizeModifier::Native}, {"w", SizeModifier::Wide},       {"L", SizeModifier::LongDouble},
    };
    for (const Spelling& s : spellings)
        if (StartsWith(format, i, s.text))
        {
            i += s.text.size();
            return s.size;
        }
    return SizeModifier::None;
}

// Parses one conversion after its '%'; i ends on the conversion's type character.
template <class Char>
bool ParseConversion(std::basic_string_view<Char> format, size_t& i, krFormatArgs args, size_t& nextArg,
                     Conversion& c)
{
    // Flags may come in any order and may repeat.
    for (; i < format.size(); ++i)
    {
        const char16_t f = Unit(format[i]);
        if (f == u'-')
            c.left = true;
        else if (f == u'+')
            c.plus = true;
        else if (f == u' ')
            c.space = true;
        else if (f == u'#')
            c.alternate = true;
        else if (f == u'0')
            c.zero = true;
        else
            break;
    }
    if (!ReadField(format, i, args, nextArg, c.width)) return false;
    if (c.width < 0)
    {
        c.left = true;
        c.width = -c.width;
    }
    if (i < format.size() && Unit(format[i]) == u'.')
    {
        ++i;
        if (!ReadField(format, i, args, nextArg, c.precision)) return false;
        if (c.precision < 0) c.precision = -1;
    }
    c.size = ReadSize(format, i);
    // A format that ends before the type character is BadFormat.
    if (i >= format.size()) return false;
    c.type = Unit(format[i]);
    return true;
}

bool Convert(Writer& writer, const Conversion& c, const krFormatArg& arg)
{
    switch (c.type)
    {
    case u'd':
    case u'i':
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        return FormatInteger(writer, c, arg);
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        return FormatFloat(writer, c, arg);
    case u's':
    case u'S':
        return FormatText(writer, c, arg);
    case u'c':
    case u'C':
        return FormatChar(writer, c, arg);
    case u'p':
        return FormatPointer(writer, c, arg);
    default:
        return false; // includes %n: nothing is ever written through an argument
    }
}

// Literal text of the format.
void PutLiteral(Writer& writer, std::u16string_view text)
{
    writer.Put(text);
}

void PutLiteral(Writer& writer, std::string_view utf8)
{
    // A '%' never falls inside a UTF-8 sequence, so runs between conversions
    // convert as the whole text would.
    writer.PutUtf8(utf8);
}

template <class Char>
krFormatResult FormatAppend(std::u16string& out, std::basic_string_view<Char> format, krFormatArgs args,
                            size_t maxLength)
{
    Writer writer(out, maxLength);
    size_t nextArg = 0;
    size_t i = 0;
    // Stops at the first overflow; what was written so far stays in out.
    while (i < format.size() && !writer.Overflowed())
    {
        const size_t percent = format.find(Char('%'), i);
        if (percent == std::basic_string_view<Char>::npos)
        {
            PutLiteral(writer, format.substr(i));
            break;
        }
        PutLiteral(writer, format.substr(i, percent - i));
        i = percent + 1;
        // "%%" writes one '%' and uses no argument.
        if (i < format.size() && Unit(format[i]) == u'%')
        {
            writer.Put(std::u16string_view(u"%"));
            ++i;
            continue;
        }
        Conversion c;
        if (!ParseConversion(format, i, args, nextArg, c)) return krFormatResult::BadFormat;
        // Steps past the type character.
        ++i;
        // A missing argument or one of the wrong kind is BadFormat, and output already written is
        // kept. Arguments beyond the last conversion are ignored.
        if (nextArg >= args.size() || !Convert(writer, c, args[nextArg++])) return krFormatResult::BadFormat;
    }
    return writer.Overflowed() ? krFormatResult::TooLong : krFormatResult::Ok;
}

} // namespace

krFormatResult krFormatAppend(std::u16string& out, std::u16string_view format, krFormatArgs args,
                              size_t maxLength)
{
    return FormatAppend(out, format, args, maxLength);
}

krFormatResult krFormatAppend(std::u16string& out, std::string_view utf8Format, krFormatArgs args,
                              size_t maxLength)
{
    return FormatAppend(out, utf8Format, args, maxLength);
}

// Capacity counts the terminating NUL. A null format is treated as empty.
int32_t FormatToBufferV(char16_t* buffer, size_t capacity, const char16_t* format, krFormatArgs args)
{
    // With capacity 0 the buffer is not touched.
    if (capacity == 0) return 0;
    std::u16string text;
    const krFormatResult result = krFormatAppend(
        text, format ? std::u16string_view(format) : std::u16string_view(), args, capacity - 1);
    // The text is at most capacity - 1 units long, so the terminator always fits.
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    // A bad format, a truncated result or a text of exactly capacity - 1 units all return 0. An
    // empty result also returns 0.
    if (result != krFormatResult::Ok || text.size() >= capacity - 1)
    {
        buffer[capacity - 1] = 0;
        return 0;
    }
    return int32_t(text.size());
}
