/*
 * Implements krString as a pointer to a Block holding an atomic reference count and the UTF-16
 * text; a null pointer is the empty string. Copies share a block by raising its count, Release
 * lowers it and deletes the block at the last reference, and any write goes through Detach, which
 * copies a shared block first. Comparisons and searches pass through krCompareNoCase, numbers are
 * parsed from the leading ASCII run, and the name hashes run HashStep over the engine's table.
 */
#include "engine/core/base/krString.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/base/krStringCaseFold.h"
#include "platform/os/NumberText.h"
#include "platform/os/TextCodec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

struct krString::Block
{
    // Starts at 1 for the handle that made the block; the Release that takes it from 1 deletes the
    // block.
    std::atomic<int32_t> refs{1};
    std::u16string text;
};

// The default constructor is constexpr, so constinit makes Empty a null handle before any dynamic
// initialization runs, ready for other static initializers.
constinit const krString krString::Empty;

namespace
{

// Null reads as an empty view, so a null pointer and "" compare, search and hash alike.
std::u16string_view ViewOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

std::u16string_view ClampedTail(std::u16string_view text, int32_t start)
{
    // Start is clamped into [0, size]: for 5 characters, start -3 gives the whole text and start 9
    // gives an empty view.
    return text.substr(size_t(std::clamp<int32_t>(start, 0, int32_t(text.size()))));
}

// The ASCII run at the start of text, where every number the C library reads lies.
std::string AsciiPrefix(std::u16string_view text)
{
    std::string ascii;
    for (char16_t c : text)
    {
        // Stops at a NUL or the first non-ASCII unit: u"12é3" yields "12", which parses as 12.
        if (c == 0 || c >= 0x80) break;
        ascii.push_back(char(c));
    }
    return ascii;
}

bool HasPrefix(std::u16string_view text, std::u16string_view head)
{
    // The length test comes first so the slice never runs past the text; only the head-length
    // slice is folded and compared.
    return head.size() <= text.size() && krCompareNoCase(text.substr(0, head.size()), head) == 0;
}

bool HasSuffix(std::u16string_view text, std::u16string_view tail)
{
    return tail.size() <= text.size() && krCompareNoCase(text.substr(text.size() - tail.size()), tail) == 0;
}

float NarrowToFloat(double value)
{
    // A double beyond float range becomes an infinity instead of being converted out of range;
    // 1e40 gives +INFINITY.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return float(value);
}

} // namespace

// ---- lifetime ---------------------------------------------------------------

krString::krString(const krString& other) noexcept : block_(other.block_)
{
    // Relaxed is enough here: the source handle keeps the block alive while the count rises.
    if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
}

krString::krString(krString&& other) noexcept : block_(other.block_)
{
    // The source is left null, so its destructor releases nothing and the count is unchanged.
    other.block_ = nullptr;
}

krString::krString(const char16_t* text)
{
    // Null leaves the handle null, while "" gets a block holding empty text.
    if (text) block_ = new Block{.text = std::u16string(text)};
}

krString::krString(std::u16string_view text) : block_(new Block{.text = std::u16string(text)}) {}

krString::~krString()
{
    Release();
}

krString& krString::operator=(const krString& other)
{
    Assign(other);
    return *this;
}

krString& krString::operator=(krString&& other) noexcept
{
    // Without this check a self-move would release the block and then take back the freed pointer.
    if (this != &other)
    {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void krString::Assign(const krString& other)
{
    // Take the new reference first: the other handle may share our only one.
    Block* block = other.block_;
    if (block) block->refs.fetch_add(1, std::memory_order_relaxed);
    Release();
    block_ = block;
}

void krString::Release()
{
    // acq_rel makes the thread dropping the last reference see every other thread's writes before
    // deleting. The handle always ends null, so calling Release twice does no harm.
    if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
}

krString krString::Clone() const
{
    // The copy is a fresh block with count 1, so writes to either handle never reach the other.
    return IsEmpty() ? krString() : krString(View());
}

bool krString::IsShared() const
{
    // A snapshot: other threads may copy or release the block right after the load.
    return block_ && block_->refs.load(std::memory_order_acquire) != 1;
}

std::u16string& krString::Detach()
{
    // A null handle gets an empty block, a shared block is copied and our reference dropped, and
    // an unshared block is written in place. The returned reference follows the block: if the
    // handle is copied afterwards, writes through it reach the copy too.
    if (!block_)
        block_ = new Block;
    else if (block_->refs.load(std::memory_order_acquire) != 1)
    {
        Block* copy = new Block{.text = block_->text};
        Release();
        block_ = copy;
    }
    return block_->text;
}

krString krString::Joined(std::initializer_list<std::u16string_view> parts)
{
    std::u16string text;
    for (const std::u16string_view part : parts)
        text += part;
    // The view constructor always allocates, so even no parts give a non-null handle with empty
    // text.
    return krString(std::u16string_view(text));
}

// ---- UTF-8 ------------------------------------------------------------------

krString krString::FromUtf8(const char* utf8)
{
    // A null pointer is measured as length 0 instead of being passed to strlen.
    return FromUtf8Bytes(utf8, utf8 ? std::strlen(utf8) : 0);
}

krString krString::FromUtf8Bytes(const char* utf8, size_t byteCount)
{
    // Always a new block, so zero bytes give a non-null handle with empty text.
    return krString(new Block{.text = os::Utf8ToUtf16(std::string_view(utf8, byteCount))});
}

krString krString::ConvertUtf8(const char* utf8, int32_t byteCount)
{
    return byteCount < 0 ? FromUtf8(utf8) : FromUtf8Bytes(utf8, size_t(byteCount));
}

void krString::AssignUtf8(const char* utf8)
{
    // Only this handle lets go; other sharers keep the block, and the non-null case writes through
    // Detach for the same reason.
    if (!utf8)
    {
        Release();
        return;
    }
    Detach() = os::Utf8ToUtf16(utf8);
}

std::string krString::ToUtf8() const
{
    return os::Utf16ToUtf8(View());
}

char* krString::CopyUtf8(char* buffer, size_t capacity) const
{
    os::Utf16ToUtf8Buffer(View(), buffer, capacity);
    return buffer;
}

// ---- access -----------------------------------------------------------------

const char16_t* krString::GetText()
{
    // May allocate, hence not const; afterwards the handle is non-null and the pointer lives as
    // long as this handle's block.
    if (!block_) block_ = new Block;
    return block_->text.c_str();
}

const char16_t* krString::CStr() const
{
    // For a null handle the pointer is to a string literal; otherwise it lives only as long as the
    // block.
    return block_ ? block_->text.c_str() : u"";
}

int32_t krString::Length() const
{
    return block_ ? int32_t(block_->text.size()) : 0;
}

int32_t krString::GetLength()
{
    // Counts up to the first NUL: stored text u"ab\0c" has Length 4 but GetLength 2. A null handle
    // gets a block first.
    return int32_t(std::u16string_view(GetText()).size());
}

std::u16string_view krString::View() const
{
    // Valid until this handle releases its block or writes through Detach.
    return block_ ? std::u16string_view(block_->text) : std::u16string_view();
}

// ---- comparisons ------------------------------------------------------------

bool krString::Equals(const krString& other) const
{
    // Simple folding keeps the UTF-16 length, so texts of other lengths differ.
    return block_ == other.block_ ||
           (Length() == other.Length() && krCompareNoCase(View(), other.View()) == 0);
}

bool krString::EqualsW(const char16_t* text) const
{
    return krCompareNoCase(View(), ViewOf(text)) == 0;
}

bool krString::EqualsUtf8(const char* utf8) const
{
    // Converts the UTF-8 into a temporary krString on every call.
    return Equals(FromUtf8(utf8));
}

bool krString::Less(const krString& other) const
{
    // The same compare Equals uses, so krStringLess and Equals agree.
    return krCompareNoCase(View(), other.View()) < 0;
}

bool krString::StartsWith(const krString& prefix) const
{
    return HasPrefix(View(), prefix.View());
}

bool krString::EndsWith(const krString& suffix) const
{
    return HasSuffix(View(), suffix.View());
}

bool krString::StartsWithW(const char16_t* prefix) const
{
    return HasPrefix(View(), ViewOf(prefix));
}

bool krString::EndsWithW(const char16_t* suffix) const
{
    return HasSuffix(View(), ViewOf(suffix));
}

// ---- substrings -------------------------------------------------------------

krString krString::Substring(krStringPos pos) const
{
    // A start at or past the end, or a count of 0 or less, gives a null handle; substr trims the
    // count to what is left. "hello" with {3, 10} gives "lo", with {-2, 2} gives "he".
    const auto tail = ClampedTail(View(), pos.start);
    if (pos.count <= 0 || tail.empty()) return krString();
    return krString(tail.substr(0, size_t(pos.count)));
}

krString krString::SubstringFrom(int32_t start) const
{
    // A start past the end makes the count 0 or less and so gives a null handle; a negative start
    // is clamped to 0 with a count beyond the text, giving the whole text.
    return Substring({start, Length() - start});
}

krString krString::TrimLeft() const
{
    const auto text = View();
    // The explicit length 2 keeps the embedded NUL in the set; text made only of these characters
    // gives a null handle.
    const size_t first = text.find_first_not_of(std::u16string_view(u" \0", 2));
    return first == std::u16string_view::npos ? krString() : krString(text.substr(first));
}

krString krString::TrimRight() const
{
    const auto text = View();
    // Tab is in this set only, so Trim drops trailing tabs but keeps leading ones.
    const size_t last = text.find_last_not_of(std::u16string_view(u" \0\t", 3));
    return last == std::u16string_view::npos ? krString() : krString(text.substr(0, last + 1));
}

krString krString::Trim() const
{
    return TrimLeft().TrimRight();
}

// ---- searches ---------------------------------------------------------------

int32_t krString::Find(const krString& needle, int32_t n, int32_t start) const
{
    const auto text = View();
    const auto what = needle.View();
    // Each position from start is tried with a folded compare of a needle-length slice; n counts
    // down and the match where it reaches 1 wins. "abab" searched for "B" with n = 2 returns 3. An
    // empty needle matches at start itself.
    if (n >= 1 && what.size() <= text.size())
        for (size_t p = size_t(std::max(start, 0)); p <= text.size() - what.size(); ++p)
            if (krCompareNoCase(text.substr(p, what.size()), what) == 0 && n-- == 1) return int32_t(p);
    return Length();
}

int32_t krString::ReverseFind(const krString& needle, int32_t n, int32_t start) const
{
    const int32_t needleLength = needle.Length();
    if (n < 1) return -1;
    // The first candidate is min(start, Length) minus the needle length, so a match must end at or
    // before start. "abab" for "ab" with start 4 gives 2 for n = 1 and 0 for n = 2.
    for (int32_t p = std::min(start, Length()) - needleLength; p >= 0; --p)
        if (krCompareNoCase(View().substr(size_t(p), size_t(needleLength)), needle.View()) == 0 && n-- == 1)
            return p;
    return -1;
}

int32_t krString::FindChar(char16_t c, int32_t n, int32_t start) const
{
    const auto text = View();
    // Code units are compared exactly, with no folding; a negative start scans from 0.
    for (size_t p = size_t(std::max(start, 0)); n >= 1 && p < text.size(); ++p)
        if (text[p] == c && n-- == 1) return int32_t(p);
    return Length();
}

int32_t krString::ReverseFindChar(char16_t c, int32_t n, int32_t start) const
{
    const auto text = View();
    // Start is clamped to the last index and that position is itself tested: "a.b.c" for '.' from
    // start 10 gives 3.
    for (int32_t p = std::min(start, Length() - 1); n >= 1 && p >= 0; --p)
        if (text[size_t(p)] == c && n-- == 1) return p;
    return -1;
}

// ---- numbers ----------------------------------------------------------------

int32_t krString::ToInt(krStringPos pos) const
{
    return os::ParseInt32(AsciiPrefix(ClampedTail(View(), pos.start)).c_str());
}

float krString::ToFloat(krStringPos pos) const
{
    // Parsed as a double and then narrowed, so out-of-range text becomes an infinity rather than a
    // wrapped value.
    return NarrowToFloat(os::ParseDouble(AsciiPrefix(ClampedTail(View(), pos.start)).c_str()));
}

int32_t WStrToInt(const char16_t* text)
{
    return os::ParseInt32(AsciiPrefix(ViewOf(text)).c_str());
}

float WStrToFloat(const char16_t* text)
{
    return NarrowToFloat(os::ParseDouble(AsciiPrefix(ViewOf(text)).c_str()));
}

// ---- hashes -----------------------------------------------------------------

namespace
{

template <class Unit> uint32_t NameHash(const Unit* text, size_t length)
{
    uint32_t r = krString::kHashSeed;
    for (size_t i = 0; i < length; ++i)
    {
        uint32_t c = uint32_t(text[i]);
        // Only A to Z are folded here, so texts Equals calls equal through non-ASCII folding need
        // not share this hash; only each unit's low byte enters.
        if (c >= 'A' && c <= 'Z') c += 32;
        r = krString::HashStep(r, uint8_t(c));
    }
    return r ^ uint32_t(length);
}

} // namespace

uint32_t krString::HashStep(uint32_t reg, uint8_t byte)
{
    // The register's top byte XOR the input byte picks the table entry, and the register shifts
    // left a byte.
    return (reg << 8) ^ krClassIdDetail::kTable[(reg >> 24) ^ byte];
}

uint32_t krString::Hash() const
{
    // A null handle hashes to kHashSeed, as the loop never runs and the length is 0.
    return NameHash(CStr(), size_t(Length()));
}

uint32_t krString::HashBytes() const
{
    // Each unit's low byte, then its high byte, with no folding, then the byte count: "A" steps
    // 0x41 and 0x00 and ends XOR 2.
    uint32_t r = 0;
    for (char16_t c : View())
    {
        r = HashStep(r, uint8_t(c));
        r = HashStep(r, uint8_t(c >> 8));
    }
    return r ^ uint32_t(2 * Length());
}

uint32_t HashStringW(const char16_t* text)
{
    const auto view = ViewOf(text);
    // Stops at the first NUL, so it matches Hash of the same text only when that text holds no
    // NUL.
    return NameHash(view.data(), view.size());
}

uint32_t HashStringA(const char* text)
{
    // One step per byte, so for ASCII text the result equals HashStringW of the same characters.
    return NameHash(reinterpret_cast<const unsigned char*>(text), text ? std::strlen(text) : 0);
}

// ---- formatting -------------------------------------------------------------

void krString::FormatV(krString& result, const char16_t* format, krFormatArgs args)
{
    std::u16string text;
    // The text is built apart from result, so when AssignFormat passes its own string as an
    // argument, that text stays readable until the new block replaces it. A failure or empty text
    // leaves result null.
    if (krFormatAppend(text, ViewOf(format), args, kMaxFormatLength) != krFormatResult::Ok || text.empty())
        result.Release();
    else
        result = krString(new Block{.text = std::move(text)});
}

// ---- plain C strings --------------------------------------------------------

int CompareStringsNoCase(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB)
{
    // A negative length means up to the NUL, with null read as empty; otherwise exactly that many
    // units are compared, NULs included.
    const auto viewA = lengthA < 0 ? ViewOf(a) : std::u16string_view(a, size_t(lengthA));
    const auto viewB = lengthB < 0 ? ViewOf(b) : std::u16string_view(b, size_t(lengthB));
    return krCompareNoCase(viewA, viewB);
}

bool StrEqualNoCase(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    // Readers compare every element and attribute name this way: ASCII folds
    // A to Z only, so it is compared in place; from the first byte beyond it
    // the rest takes the full folding (which keeps lengths, so a suffix
    // decides as the whole would).
    for (;; ++a, ++b)
    {
        const auto ca = static_cast<unsigned char>(*a);
        const auto cb = static_cast<unsigned char>(*b);
        if (ca >= 0x80 || cb >= 0x80) return krString::FromUtf8(a).EqualsUtf8(b);
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (fold(ca) != fold(cb)) return false;
        // The folded units matched, so cb is NUL too and both ended together.
        if (ca == 0) return true;
    }
}

bool WStrEqualNoCase(const char16_t* a, const char16_t* b)
{
    return krCompareNoCase(ViewOf(a), ViewOf(b)) == 0;
}

bool StrStartsWithNoCase(const char* text, const char* prefix)
{
    // Both sides become temporary krStrings; a null argument reads as empty.
    return krString::FromUtf8(text).StartsWith(krString::FromUtf8(prefix));
}

bool StrEndsWithNoCase(const char* text, const char* suffix)
{
    return krString::FromUtf8(text).EndsWith(krString::FromUtf8(suffix));
}
