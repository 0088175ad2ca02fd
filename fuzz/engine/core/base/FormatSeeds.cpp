// Seeds of FormatFuzz: the kinds of format the engine's console lines, file
// names and messages use, each with arguments of the kinds it expects, and a
// few with arguments of the wrong kind.
#include "fuzz/engine/core/base/FormatFuzzInput.h"
#include "fuzz/support/SeedFolder.h"

#include <cstdint>
#include <limits>
#include <string>

namespace
{

// Builds one input in the layout ParseFormatFuzzInput reads (a room byte, the format ended by a 0
// byte, then each argument as its kind byte and value); each adder returns the seed so calls
// chain.
class Seed
{
public:
    Seed(uint8_t room, std::string_view format)
    {
        // The harness multiplies this byte by 3 for its limited room, so 40 gives a room of 120.
        bytes_ += char(room);
        bytes_ += format;
        // Ends the format as TakeUntil expects; a format holding a 0 byte would be cut there.
        bytes_ += '\0';
    }
    Seed& Integer(uint8_t type, uint64_t value)
    {
        // TakeInteger picks the type by this byte modulo 8: 0 int32_t, 1 uint32_t, 2 int64_t, 3
        // uint64_t, 4 int16_t, 5 uint8_t, 6 bool, 7 char32_t.
        return Kind(fuzz::FormatArgKind::Integer).Byte(type).Word(value);
    }
    Seed& Double(double value)
    {
        uint64_t bits = 0;
        // The raw bits go in so that the parser's memcpy gives back the same double, NaN and -0.0
        // included.
        std::memcpy(&bits, &value, sizeof bits);
        return Kind(fuzz::FormatArgKind::Double).Word(bits);
    }
    Seed& Wide(std::string_view utf8) { return Kind(fuzz::FormatArgKind::WideText).Text(utf8); }
    Seed& Narrow(std::string_view utf8) { return Kind(fuzz::FormatArgKind::NarrowText).Text(utf8); }
    Seed& Pointer(uint64_t address) { return Kind(fuzz::FormatArgKind::Pointer).Word(address); }
    // A null kind carries no value: the parser reads only its kind byte.
    Seed& Null(fuzz::FormatArgKind kind) { return Kind(kind); }
    const std::string& Bytes() const { return bytes_; }

private:
    Seed& Kind(fuzz::FormatArgKind kind) { return Byte(uint8_t(kind)); }
    Seed& Byte(uint8_t byte)
    {
        bytes_ += char(byte);
        return *this;
    }
    Seed& Word(uint64_t word)
    {
        // Low byte first; TakeWord copies the 8 bytes straight into a uint64_t, so they give this
        // value back on a little-endian machine.
        for (int i = 0; i < 8; ++i)
            Byte(uint8_t(word >> (8 * i)));
        return *this;
    }
    Seed& Text(std::string_view utf8)
    {
        bytes_ += utf8;
        // The 0 byte ends the text for TakeUntil, so a text holding one would split into a second
        // argument.
        return Byte(0);
    }

    std::string bytes_;
};

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    using Kind = fuzz::FormatArgKind;
    // Integer(0, uint64_t(-5)) becomes an int32_t, whose truncation of the all-ones high bits
    // leaves -5.
    seeds.Add("console-line", Seed(40, "^1%ls cannot be opened: %d (%S)")
                                  .Wide("Data\\Menu.krMenu")
                                  .Integer(0, uint64_t(-5))
                                  .Narrow("gone")
                                  .Bytes());
    // Integer(4, uint64_t(-7)) truncates to the int16_t -7, and Integer(5, 8) is the uint8_t 8.
    seeds.Add("numbers", Seed(20, "%5.2f|%-8.3e|%g|%+d|% i|%08X|%#o|%u|%%")
                             .Double(3.14159)
                             .Double(-1e-300)
                             .Double(1.0 / 3)
                             .Integer(0, 42)
                             .Integer(4, uint64_t(-7))
                             .Integer(1, 0xBEEF)
                             .Integer(5, 8)
                             .Integer(1, 4000000000u)
                             .Bytes());
    // Truncation changes some values: 300 as a uint8_t becomes 44, and 40000 as an int16_t becomes
    // -25536.
    seeds.Add("sizes", Seed(30, "%I64d %I32u %lld %hd %hhu %ld %zu %Lf %I64x")
                           .Integer(2, uint64_t(INT64_MIN))
                           .Integer(1, 7)
                           .Integer(3, UINT64_MAX)
                           .Integer(4, 40000)
                           .Integer(5, 300)
                           .Integer(0, 123)
                           .Integer(3, 9)
                           .Double(2.5)
                           .Integer(3, 0xFFFFFFFFFull)
                           .Bytes());
    // Integer(7, 0x263A) is a char32_t, and the last argument is a null wide text; room 12 gives
    // 36.
    seeds.Add("texts", Seed(12, "[%10.3s][%-6hs][%c%C][%ws][%s]")
                           .Wide("caf\xC3\xA9 au lait")
                           .Narrow("na\xC3\xAFve")
                           .Integer(7, 0x263A)
                           .Integer(5, 'x')
                           .Wide("wide")
                           .Null(Kind::NullWideText)
                           .Bytes());
    seeds.Add("pointers",
              Seed(8, "%p %p %p").Pointer(0x1234).Null(Kind::NullPointer).Null(Kind::NullNarrowText).Bytes());
    seeds.Add("special-numbers", Seed(16, "%f %e %G %a %.0f %.20g")
                                     .Double(std::numeric_limits<double>::infinity())
                                     .Double(-0.0)
                                     .Double(std::numeric_limits<double>::quiet_NaN())
                                     .Double(1e308)
                                     .Double(0.5)
                                     .Double(1e-20)
                                     .Bytes());
    // Room 255 gives 765, the most the byte allows; %1048576d asks for a field of 2^20 characters,
    // within the harness's kRoom of four times that.
    seeds.Add("wide-fields", Seed(255, "%*d|%-*.*s|%1048576d")
                                 .Integer(0, 300)
                                 .Integer(0, 7)
                                 .Integer(0, 2000)
                                 .Integer(0, 5)
                                 .Wide("x")
                                 .Integer(0, 1)
                                 .Bytes());
    // Each argument's kind mismatches its conversion, with %q and a lone trailing % as well.
    seeds.Add("wrong-kinds", Seed(50, "%d %s %f %q %").Wide("text").Integer(0, 1).Narrow("n").Bytes());
    // Three conversions and one argument.
    seeds.Add("missing-arguments", Seed(50, "%d %d %ls").Integer(0, 1).Bytes());
    return 0;
}
