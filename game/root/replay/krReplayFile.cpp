/*
 * Parses replay bytes into krReplayContents in file order: magic and preamble, version, recorder
 * id, the set-up (scripts, the two counts and players), then events up to a trailing end-time
 * float. Every read goes through krFieldReader. Its Ok and RanOut states decide whether a failure
 * is reported as a cut-short file or as a value that does not fit. A failed set-up rejects the
 * whole file, while a failed event only ends the event list there. ApplyReplayPlayers later copies
 * the parsed players into session records.
 */
#include "game/root/replay/krReplayFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFieldReader.h"
#include "engine/core/io/krMemoryStream.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/root/replay/krReplayFormat.h"

#include <cmath>
#include <cstring>

namespace fmt = krReplayFormat;

namespace
{
// Version 1 entries have no no-slot byte, so noSlot stays empty. Ok is checked once at the end, so
// a failure anywhere in the entry is reported as one failure.
bool ReadPlayer(krFieldReader& in, int32_t version, krReplayPlayer& player)
{
    player.name = in.WideString();
    player.car = in.String();
    in.Bytes(player.carSetup.data(), int64_t(player.carSetup.size()));
    player.aiNumber = in.Int32();
    player.ai = in.Byte() != 0;
    if (version >= 2) player.noSlot = int32_t(in.Int8());
    for (float& factor : player.factors)
        factor = in.Float();
    return in.Ok();
}

// A set-up that ends inside a field is cut short; otherwise what did not fit
// gets its own line.
template <class... Args>
bool RefuseSetup(const krFieldReader& in, const krString& name, const char* notFitting, const Args&... args)
{
    // RanOut tells a file that stopped mid-field apart from a count that was read but exceeds the
    // bytes left.
    if (in.RanOut())
        krConsoleHub::Printf("^1Replay %ls: the set-up is cut short", name);
    else
        krConsoleHub::Printf(notFitting, name, args...);
    return false;
}

bool ReadSetup(krFieldReader& in, const krString& name, krReplayContents& contents)
{
    int32_t stored = 0;
    // Each script name takes at least its 4-byte length, so the count is checked against 4 bytes
    // per name.
    const int32_t scriptCount = in.Count(4, &stored);
    if (!in.Ok()) return RefuseSetup(in, name, "^1Replay %ls: %d mission scripts do not fit in the file", stored);
    contents.scripts.resize(size_t(scriptCount));
    for (krString& script : contents.scripts)
    {
        script = in.String();
        if (!in.Ok()) return RefuseSetup(in, name, "^1Replay %ls: a mission script name does not fit in the file");
    }
    contents.lapCount = in.Int32();
    contents.reservedValue = in.Int32();
    // A version 2 entry takes at least 554 bytes, so a file claiming 10 players must have 5540
    // bytes left.
    const int32_t playerCount = in.Count(fmt::MinPlayerEntrySize(contents.version), &stored);
    if (!in.Ok()) return RefuseSetup(in, name, "^1Replay %ls: %d players do not fit in the file", stored);
    contents.players.resize(size_t(playerCount));
    for (krReplayPlayer& player : contents.players)
        if (!ReadPlayer(in, contents.version, player))
        {
            krConsoleHub::Printf("^1Replay %ls: a player entry does not fit in the file", name);
            return false;
        }
    return true;
}

// The recorder writes nothing else; anything else could carry pointers.
bool IsReplayable(const krReplayEvent& event)
{
    // The event must be a key-trigger firing with exactly four payload bytes and no connection
    // values.
    return event.messageId == krKeyTriggerFire::ClassId && event.payload.size() == 4 &&
           event.connection1 == 0 && event.connection2 == 0;
}

// Events while more than the end record is left.
void ReadEvents(krFieldReader& in, int32_t size, const krString& name, krReplayContents& contents)
{
    int32_t dropped = 0;
    // The last four bytes are kept for the end record. With a 1000-byte file, events are read
    // while Tell is below 996.
    while (in.Tell() < size - 4)
    {
        if (in.BytesLeft() < fmt::kEventHeaderSize)
        {
            krConsoleHub::Printf("^1Replay %ls: the last event is cut short", name);
            return;
        }
        krReplayEvent event;
        event.time = in.Float();
        event.targetId = in.Int32();
        event.messageId = in.Int32();
        // The reserved word is read and discarded.
        in.Int32();
        event.connection1 = in.Int32();
        event.connection2 = in.Int32();
        // Checked here rather than as a count, so that the reader stays usable
        // for an end record that may follow.
        const int32_t length = in.Int32();
        // A bad length stops the list with break rather than return, so the count of dropped
        // events is still printed.
        if (length < 0 || length > in.BytesLeft())
        {
            krConsoleHub::Printf("^1Replay %ls: an event's payload length %d does not fit; events end there",
                                 name, length);
            break;
        }
        event.payload.resize(size_t(length));
        if (length > 0) in.Bytes(event.payload.data(), length);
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
    // A file that is too short or has the wrong magic gives nothing, and no console line.
    if (bytes.size() < size_t(fmt::kMinFileSize) || std::memcmp(bytes.data(), fmt::kMagic, 3) != 0) return {};
    krMemoryReadStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const int32_t size = stream.GetSize();
    krFieldReader in(stream);
    in.Skip(3);
    krReplayContents contents;
    // The two preamble words are skipped.
    in.Int32();
    in.Int32();
    contents.version = in.Int32();
    if (contents.version != fmt::kFirstVersion && contents.version != fmt::kVersion)
    {
        krConsoleHub::Printf("^1Replay %ls: version %d is not supported", name, contents.version);
        return {};
    }
    // The recorder's entity id is skipped.
    in.Int32();
    if (!ReadSetup(in, name, contents)) return {};

    ReadEvents(in, size, name, contents);
    // The end record is read only when the events stopped exactly four bytes before the end.
    // Otherwise the end falls kEndWithoutRecord after the last event, so 42.0 becomes 47.0. With
    // no events it stays 0.
    if (in.Tell() == size - 4)
        contents.endTime = in.Float();
    else if (!contents.events.empty())
        contents.endTime = contents.events.back().time + fmt::kEndWithoutRecord;
    return contents;
}

void ApplyReplayPlayers(const std::vector<krReplayPlayer>& players, std::vector<krPlayerSetup>& setups)
{
    // Existing records keep every field the file does not store. Only the records added by the
    // resize start from DefaultPlayerSetup().
    setups.resize(players.size(), DefaultPlayerSetup());
    for (size_t i = 0; i < players.size(); ++i)
    {
        const krReplayPlayer& player = players[i];
        krPlayerSetup& setup = setups[i];
        setup.name = player.name;
        setup.car = player.car;
        // Exactly kReplayedSize bytes of the set-up block are overwritten.
        std::memcpy(setup.carSetup.bytes.data(), player.carSetup.data(), player.carSetup.size());
        setup.aiNumber = player.aiNumber;
        setup.ai = player.ai;
        // Only version 2 files carry noSlot; older files leave the record's own value.
        if (player.noSlot) setup.noSlot = *player.noSlot;
        std::copy(std::begin(player.factors), std::end(player.factors), setup.factors);
    }
}
