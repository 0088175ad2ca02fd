#include "tools/replay/ReplayWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "game/missions/krKeyTriggerStandIn.h"

#include <bit>
#include <climits>

namespace replay
{

namespace
{
void WritePlayer(krWriteStream& out, const PlayerSpec& player, int32_t version)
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

void WriteEvent(krWriteStream& out, const EventSpec& event)
{
    out.WriteFloat(event.time);
    out.WriteInt32(event.target);
    out.WriteInt32(event.messageId);
    out.WriteInt32(event.reserved);
    out.WriteInt32(event.word1);
    out.WriteInt32(event.word2);
    out.WriteInt32(event.length.value_or(int32_t(event.payload.size())));
    out.Write(event.payload.data(), int32_t(event.payload.size()));
}
} // namespace

std::vector<uint8_t> WriteReplay(const ReplaySpec& spec)
{
    krMemoryWriteStream out;
    out.Write(spec.magic.data(), int32_t(spec.magic.size()));
    out.WriteInt32(spec.word1);
    out.WriteInt32(spec.word2);
    out.WriteInt32(spec.version);
    out.WriteInt32(spec.recorderId);
    out.WriteInt32(spec.scriptCount.value_or(int32_t(spec.scripts.size())));
    for (const std::u16string& script : spec.scripts)
        out.WriteString(krString(script));
    out.WriteInt32(spec.lapCount);
    out.WriteInt32(spec.reserved);
    out.WriteInt32(spec.playerCount.value_or(int32_t(spec.players.size())));
    for (const PlayerSpec& player : spec.players)
        WritePlayer(out, player, spec.version);
    for (const EventSpec& event : spec.events)
        WriteEvent(out, event);
    if (spec.endTime) out.WriteFloat(*spec.endTime);
    return out.GetBytes();
}

EventSpec KeyTriggerEvent(float time, int32_t target)
{
    EventSpec event;
    event.time = time;
    event.target = target;
    event.messageId = krKeyTriggerFire::ClassId;
    const uint32_t bits = std::bit_cast<uint32_t>(time);
    event.payload = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    return event;
}

ReplaySpec WorkedReplay()
{
    ReplaySpec spec;
    spec.scripts = {u"Scripts\\Race01.krScript"};
    spec.lapCount = 3;
    PlayerSpec bob;
    bob.name = u"Bob";
    bob.car = u"Car01";
    spec.players = {bob};
    spec.events = {KeyTriggerEvent(1.5f, 65540)};
    spec.endTime = 12.25f;
    return spec;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> DamagedReplays()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const auto add = [&files](std::string name, const ReplaySpec& spec)
    { files.emplace_back(name, WriteReplay(spec)); };
    const std::vector<uint8_t> worked = WriteReplay(WorkedReplay());
    for (size_t size = 0; size < worked.size(); ++size)
        files.emplace_back("cut at " + std::to_string(size),
                           std::vector<uint8_t>(worked.begin(), worked.begin() + size));

    ReplaySpec spec = WorkedReplay();
    spec.magic = "KR3";
    add("wrong magic", spec);
    spec = WorkedReplay();
    spec.version = 3;
    add("version 3", spec);
    for (const int32_t count : {-1, INT_MAX})
    {
        const std::string suffix = " " + std::to_string(count);
        spec = WorkedReplay();
        spec.scriptCount = count;
        add("script count" + suffix, spec);
        spec = WorkedReplay();
        spec.playerCount = count;
        add("player count" + suffix, spec);
    }
    for (const int32_t length : {-28, INT_MAX})
    {
        spec = WorkedReplay();
        spec.events.front().length = length;
        add("payload length " + std::to_string(length), spec);
    }
    spec = WorkedReplay();
    spec.events.front().messageId = krKeyTriggerFire::ClassId + 1;
    add("another message", spec);
    spec = WorkedReplay();
    spec.events.front().payload.resize(8);
    add("8-byte firing", spec);
    spec = WorkedReplay();
    spec.events.front().word1 = 7;
    add("firing from a connection", spec);
    spec = WorkedReplay();
    spec.endTime.reset();
    add("no end record", spec);
    return files;
}

} // namespace replay
