/*
 * Serialises a ReplayLayout into replay bytes in one pass: the header, the script paths, each
 * player through WritePlayer, each event through WriteEvent, then an optional end time. Each count
 * and payload length comes from its override when one is set, and otherwise from the size of the
 * matching vector. That is how DamagedReplays builds files whose counts disagree with their
 * contents. WorkedReplay supplies the known-good layout that every damaged file starts from.
 */
#include "tools/replay/ReplayWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "game/missions/krKeyTriggerStandIn.h"

#include <bit>
#include <climits>

namespace replay
{

namespace
{
// The set-up block is written raw at its full fixed size. The noSlot byte is written only when the
// layout's version is 2 or more, so a version-1 player is one byte shorter.
void WritePlayer(krWriteStream& out, const Player& player, int32_t version)
{
    out.WriteWideString(krString(player.name));
    out.WriteString(krString(player.car));
    out.Write(player.setup.data(), int32_t(player.setup.size()));
    out.WriteInt32(player.aiNumber);
    out.WriteInt8(player.ai);
    if (version >= 2) out.WriteInt8(player.noSlot);
    for (float factor : player.factors)
        out.WriteFloat(factor);
}

void WriteEvent(krWriteStream& out, const Event& event)
{
    out.WriteFloat(event.time);
    out.WriteInt32(event.target);
    out.WriteInt32(event.messageId);
    out.WriteInt32(event.reserved);
    out.WriteInt32(event.word1);
    out.WriteInt32(event.word2);
    // An override such as -28 is written as is, and the real payload bytes still follow, so the
    // stored length and the data disagree.
    out.WriteInt32(event.length.value_or(int32_t(event.payload.size())));
    out.Write(event.payload.data(), int32_t(event.payload.size()));
}
} // namespace

std::vector<uint8_t> WriteReplay(const ReplayLayout& layout)
{
    krMemoryWriteStream out;
    out.Write(layout.magic.data(), int32_t(layout.magic.size()));
    out.WriteInt32(layout.word1);
    out.WriteInt32(layout.word2);
    out.WriteInt32(layout.version);
    out.WriteInt32(layout.recorderId);
    // An overriding count changes only this field; every script in the vector is still written
    // after it.
    out.WriteInt32(layout.scriptCount.value_or(int32_t(layout.scripts.size())));
    for (const std::u16string& script : layout.scripts)
        out.WriteString(krString(script));
    out.WriteInt32(layout.lapCount);
    out.WriteInt32(layout.reserved);
    out.WriteInt32(layout.playerCount.value_or(int32_t(layout.players.size())));
    for (const Player& player : layout.players)
        WritePlayer(out, player, layout.version);
    for (const Event& event : layout.events)
        WriteEvent(out, event);
    // With no end time the file stops straight after the last event's payload, 4 bytes shorter
    // than with one.
    if (layout.endTime) out.WriteFloat(*layout.endTime);
    return out.GetBytes();
}

Event KeyTriggerEvent(float time, int32_t target)
{
    Event event;
    event.time = time;
    event.target = target;
    event.messageId = krKeyTriggerFire::ClassId;
    // The payload is the float time's bit pattern, low byte first: 1.5f is 0x3FC00000, giving
    // bytes 00 00 C0 3F.
    const uint32_t bits = std::bit_cast<uint32_t>(time);
    event.payload = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    return event;
}

ReplayLayout WorkedReplay()
{
    ReplayLayout layout;
    layout.scripts = {u"Scripts\\Race01.krScript"};
    layout.lapCount = 3;
    Player bob;
    bob.name = u"Bob";
    bob.car = u"Car01";
    layout.players = {bob};
    layout.events = {KeyTriggerEvent(1.5f, 65540)};
    layout.endTime = 12.25f;
    return layout;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> DamagedReplays()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const auto add = [&files](std::string name, const ReplayLayout& layout)
    { files.emplace_back(name, WriteReplay(layout)); };
    // Cuts run from 0 bytes up to one short of the full file, so every field is split at every
    // byte; the complete file itself is not among them.
    const std::vector<uint8_t> worked = WriteReplay(WorkedReplay());
    for (size_t size = 0; size < worked.size(); ++size)
        files.emplace_back("cut at " + std::to_string(size),
                           std::vector<uint8_t>(worked.begin(), worked.begin() + size));

    // Each damaged file starts from a fresh WorkedReplay, so it differs from the worked file in
    // one field only.
    ReplayLayout layout = WorkedReplay();
    layout.magic = "KR3";
    add("wrong magic", layout);
    layout = WorkedReplay();
    layout.version = 3;
    add("version 3", layout);
    // Each count is tried once as a negative value and once far beyond the data that follows.
    for (const int32_t count : {-1, INT_MAX})
    {
        const std::string suffix = " " + std::to_string(count);
        layout = WorkedReplay();
        layout.scriptCount = count;
        add("script count" + suffix, layout);
        layout = WorkedReplay();
        layout.playerCount = count;
        add("player count" + suffix, layout);
    }
    // The real payload stays 4 bytes while the stored length claims a negative size or one far
    // past the end.
    for (const int32_t length : {-28, INT_MAX})
    {
        layout = WorkedReplay();
        layout.events.front().length = length;
        add("payload length " + std::to_string(length), layout);
    }
    layout = WorkedReplay();
    layout.events.front().messageId = krKeyTriggerFire::ClassId + 1;
    add("another message", layout);
    layout = WorkedReplay();
    // Resizing keeps the four time bytes and appends four zero bytes; with no override the written
    // length follows to 8.
    layout.events.front().payload.resize(8);
    add("8-byte firing", layout);
    layout = WorkedReplay();
    // Only word1 differs; the message id and payload stay those of a firing.
    layout.events.front().word1 = 7;
    add("firing from a connection", layout);
    layout = WorkedReplay();
    // Dropping the end time ends the file right after the event.
    layout.endTime.reset();
    add("no end record", layout);
    return files;
}

} // namespace replay
