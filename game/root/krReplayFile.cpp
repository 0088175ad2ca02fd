/*
 * Reads a replay from its bytes into krReplayContents and turns its players into player setups.
 * ReadReplayFile checks the magic and the version. ReadSetup then reads the mission scripts, the
 * lap count and the players, and ReadEvents reads timed events until only the four-byte end record
 * is left. The end time comes from that record or, when it is missing, from the last event. All
 * reads go through one ReplayCursor, whose failed reads yield zeros and set a flag that the
 * readers check.
 */
#include "game/root/krReplayFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/missions/krKeyTriggerStandIn.h"
#include "game/root/krReplayFormat.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace fmt = krReplayFormat;

namespace
{
// Reads from the file's bytes; a read past the end is refused, never made.
class ReplayCursor
{
public:
    explicit ReplayCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // This is signed, so callers can compare counts without unsigned wrap-around; pos_ never
    // passes the end, so the value is never negative.
    int64_t Left() const { return int64_t(bytes_.size()) - int64_t(pos_); }
    size_t Position() const { return pos_; }
    // Set by the first read that found too few bytes.
    bool RanShort() const { return ranShort_; }
    bool Take(void* out, size_t count)
    {
        if (int64_t(count) > Left())
        {
            ranShort_ = true;
            return false;
        }
        // memcpy is skipped for zero bytes, where out may be the null data pointer of an empty
        // buffer.
        if (count) std::memcpy(out, bytes_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    uint32_t Word()
    {
        uint8_t b[4] = {};
        Take(b, 4);
        // The bytes are little-endian, so 01 02 03 04 give 0x04030201. A short read leaves b
        // zeroed, which gives 0.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t Int32() { return int32_t(Word()); }
    float Float() { return std::bit_cast<float>(Word()); }
    uint8_t Byte()
    {
        uint8_t b = 0;
        Take(&b, 1);
        return b;
    }
    // A count of units of unitSize bytes each that fits in what is left.
    bool Count(int32_t& count, int64_t unitSize)
    {
        count = Int32();
        // Refuses a negative count, and a count whose bytes exceed what is left, before anything
        // is allocated. For example, 10 units of 2 bytes with 15 bytes left is refused. The
        // product is computed in 64 bits.
        return count >= 0 && count * unitSize <= Left();
    }
    // One byte per character, sign-extended as the engine's streams read them.
    bool NarrowString(krString& text)
    {
        int32_t count = 0;
        if (!Count(count, 1)) return false;
        std::u16string units(size_t(count), u'\0');
        for (char16_t& unit : units)
            unit = char16_t(int16_t(int8_t(Byte())));
        text = krString(units);
        return true;
    }
    bool WideString(krString& text)
    {
        int32_t count = 0;
        if (!Count(count, 2)) return false;
        std::u16string units(size_t(count), u'\0');
        for (char16_t& unit : units)
        {
            // The low byte is read in its own statement because the operands of | are unsequenced;
            // in a single expression the two Byte calls could run in either order.
            const uint8_t low = Byte();
            unit = char16_t(low | Byte() << 8);
        }
        text = krString(units);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ranShort_ = false;
};

bool ReadPlayer(ReplayCursor& in, int32_t version, krReplayPlayer& player)
{
    // File order is: wide name, narrow car, fixed-size car setup, AI number, AI flag, then from
    // version 2 on a signed no-slot byte, then the factors.
    if (!in.WideString(player.name) || !in.NarrowString(player.car)) return false;
    if (!in.Take(player.carSetup.data(), player.carSetup.size())) return false;
    player.aiNumber = in.Int32();
    player.ai = in.Byte() != 0;
    if (version >= 2) player.noSlot = int32_t(int8_t(in.Byte()));
    for (float& factor : player.factors)
        factor = in.Float();
    // The plain reads after the strings are not checked one by one; the short flag catches any of
    // them at once.
    return !in.RanShort();
}

bool ReadSetup(ReplayCursor& in, const krString& name, krReplayContents& contents)
{
    int32_t scriptCount = 0;
    if (!in.Count(scriptCount, 4))
    {
        krConsoleHub::Printf("^1Replay %ls: %d mission scripts do not fit in the file", name, scriptCount);
        return false;
    }
    contents.scripts.resize(size_t(scriptCount));
    for (krString& script : contents.scripts)
        if (!in.NarrowString(script))
        {
            krConsoleHub::Printf("^1Replay %ls: a mission script name does not fit in the file", name);
            return false;
        }
    contents.lapCount = in.Int32();
    contents.reservedValue = in.Int32();
    int32_t playerCount = 0;
    // The count is bounded by the smallest entry its version allows, so a huge count fails before
    // resize allocates for it.
    if (!in.Count(playerCount, fmt::MinPlayerEntrySize(contents.version)))
    {
        krConsoleHub::Printf("^1Replay %ls: %d players do not fit in the file", name, playerCount);
        return false;
    }
    contents.players.resize(size_t(playerCount));
    for (krReplayPlayer& player : contents.players)
        if (!ReadPlayer(in, contents.version, player))
        {
            krConsoleHub::Printf("^1Replay %ls: a player entry does not fit in the file", name);
            return false;
        }
    // Catches the lap count and reserved value reads, which are not checked individually.
    if (in.RanShort())
    {
        krConsoleHub::Printf("^1Replay %ls: the set-up is cut short", name);
        return false;
    }
    return true;
}

// The recorder writes nothing else; anything else could carry pointers.
bool IsReplayable(const krReplayEvent& event)
{
    return event.messageId == krKeyTriggerFire::ClassId && event.payload.size() == 4 &&
           event.connection1 == 0 && event.connection2 == 0;
}

// Events while more than the end record is left.
void ReadEvents(ReplayCursor& in, int64_t size, const krString& name, krReplayContents& contents)
{
    int32_t dropped = 0;
    // Stops once only the four-byte end record is left; a 200-byte file, for example, stops at
    // position 196.
    while (int64_t(in.Position()) < size - 4)
    {
        if (in.Left() < fmt::kEventHeaderSize)
        {
            krConsoleHub::Printf("^1Replay %ls: the last event is cut short", name);
            return;
        }
        krReplayEvent event;
        event.time = in.Float();
        event.targetId = in.Int32();
        event.messageId = in.Int32();
        // A header word that is read but not kept.
        in.Int32();
        event.connection1 = in.Int32();
        event.connection2 = in.Int32();
        int32_t length = 0;
        if (!in.Count(length, 1))
        {
            krConsoleHub::Printf("^1Replay %ls: an event's payload length %d does not fit; events end there",
                                 name, length);
            // break rather than return, so the events read so far stay and the dropped count is
            // still reported.
            break;
        }
        event.payload.resize(size_t(length));
        // Count has already checked that these bytes are present, so this read cannot run short.
        in.Take(event.payload.data(), event.payload.size());
        if (IsReplayable(event))
            contents.events.push_back(std::move(event));
        else
            ++dropped;
    }
    if (dropped > 0) krConsoleHub::Printf("^1Replay %ls: %d events of other kinds dropped", name, dropped);
}
} // namespace

std::optional<krReplayContents> ReadReplayFile(std::span<const uint8_t> bytes, const krString& name)
{
    // A file that is too short or has the wrong magic is refused without a console line.
    if (bytes.size() < size_t(fmt::kMinFileSize) || std::memcmp(bytes.data(), fmt::kMagic, 3) != 0) return {};
    const int64_t size = int64_t(bytes.size());
    ReplayCursor in(bytes);
    uint8_t magic[3];
    // The magic has already been compared, so this only moves the cursor past it.
    in.Take(magic, 3);
    krReplayContents contents;
    // These two header words, and the one after the version, are read and not kept.
    in.Int32();
    in.Int32();
    contents.version = in.Int32();
    if (contents.version != fmt::kFirstVersion && contents.version != fmt::kVersion)
    {
        krConsoleHub::Printf("^1Replay %ls: version %d is not supported", name, contents.version);
        return {};
    }
    in.Int32();
    if (!ReadSetup(in, name, contents)) return {};

    ReadEvents(in, size, name, contents);
    // The end record counts only when exactly four bytes are left. Otherwise the end time is the
    // last event's time plus kEndWithoutRecord, and with no events it keeps the contents' default.
    if (int64_t(in.Position()) == size - 4)
        contents.endTime = in.Float();
    else if (!contents.events.empty())
        contents.endTime = contents.events.back().time + fmt::kEndWithoutRecord;
    return contents;
}

void ApplyReplayPlayers(const std::vector<krReplayPlayer>& players, std::vector<krPlayerSetup>& setups)
{
    // New entries start from DefaultPlayerSetup, and setups beyond the player count are removed.
    setups.resize(players.size(), DefaultPlayerSetup());
    for (size_t i = 0; i < players.size(); ++i)
    {
        const krReplayPlayer& player = players[i];
        krPlayerSetup& setup = setups[i];
        setup.name = player.name;
        setup.car = player.car;
        std::memcpy(setup.carSetup.bytes.data(), player.carSetup.data(), player.carSetup.size());
        setup.aiNumber = player.aiNumber;
        setup.ai = player.ai;
        // Only files of version 2 or later give a no-slot value; for older files the setup keeps
        // its own.
        if (player.noSlot) setup.noSlot = *player.noSlot;
        std::copy(std::begin(player.factors), std::end(player.factors), setup.factors);
    }
}
