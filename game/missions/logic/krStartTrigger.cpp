#include "game/missions/logic/krStartTrigger.h"

#include "game/base/krLevelSettings.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// The data versions from which the fields are in a dump.
constexpr int32_t kPauseOnStart = 20;
constexpr int32_t kMissionInfo = 13;
constexpr int32_t kMap = 36;
constexpr int32_t kFastLoad = 68;
constexpr int32_t kLoadScreen = 40;
constexpr int32_t kLoadScreenInput = 79;
constexpr int32_t kTextureDir = 64;
constexpr int32_t kTeams = 18;
constexpr int32_t kRushValues = 25;
constexpr int32_t kAiMode = 27;
constexpr int32_t kPlayOnce = 31;
constexpr int32_t kForcedCars = 33;
// Dumps of this version end the node's own part after the teams.
constexpr int32_t kWithoutRushPart = 35;

// A team record in a dump: team, name and car count, then the cars.
constexpr int32_t kTeamRecordBytes = 12;
constexpr int32_t kStringBytes = 4;
} // namespace

void krStartTrigger::DeclareMessages(krMessageDeclarer<krStartTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krStartTrigger::OnTriggerMessage>();
}

void krStartTrigger::Write(krSerializeSave& writer)
{
    writer.WriteInt8(pauseOnStart);
    writer.WriteInt8(allowStart);
    writer.WriteInt32(name);
    writer.WriteInt32(description);
    writer.WriteString(internalName);
    writer.WriteString(imageName);
    writer.WriteString(map);
    writer.WriteInt8(fastLoad);
    writer.WriteString(loadScreen);
    writer.WriteInt8(loadScreenInput);
    writer.WriteString(textureDir);
    writer.WriteInt8(multiplay);
    writer.WriteInt32(int32_t(teams.size()));
    for (const krMissionTeam& team : teams)
    {
        writer.WriteInt32(team.team);
        writer.WriteInt32(team.name);
        writer.WriteInt32(int32_t(team.cars.size()));
        for (const krString& car : team.cars)
            writer.WriteString(car);
    }
    writer.WriteInt32(respect);
    writer.WriteInt32(money);
    writer.WriteInt32(contacts);
    writer.WriteInt32(aiMode);
    writer.WriteInt8(playOnce);
    for (const krForcedCar& forced : forcedCars)
    {
        writer.WriteString(forced.car);
        writer.WriteInt32(forced.color);
    }
    krTrigger::Write(writer);
}

void krStartTrigger::Read(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    if (version >= kPauseOnStart) pauseOnStart = uint8_t(reader.ReadInt8());
    if (version >= kMissionInfo)
    {
        allowStart = uint8_t(reader.ReadInt8());
        name = reader.ReadInt32();
        description = reader.ReadInt32();
        reader.ReadString(internalName);
        reader.ReadString(imageName);
    }
    if (version >= kMap) reader.ReadString(map);
    if (version >= kFastLoad) fastLoad = uint8_t(reader.ReadInt8());
    if (version >= kLoadScreen) reader.ReadString(loadScreen);
    if (version >= kLoadScreenInput) loadScreenInput = uint8_t(reader.ReadInt8());
    if (version >= kTextureDir) reader.ReadString(textureDir);
    if (version >= kTeams) ReadTeams(reader);
    if (version != kWithoutRushPart) ReadRushValues(reader);

    if (reader.loadFlag == 0)
    {
        // The pre-read: the rest of the record (the base part) stays unread.
        context = reader.context;
        return;
    }
    krTrigger::Read(reader);
}

void krStartTrigger::ReadTeams(krSerializeLoad& reader)
{
    multiplay = uint8_t(reader.ReadInt8());
    // Counts are checked against the bytes left before anything is sized.
    teams.assign(size_t(reader.ReadCount(kTeamRecordBytes)), krMissionTeam{});
    for (krMissionTeam& team : teams)
    {
        team.team = reader.ReadInt32();
        team.name = reader.ReadInt32();
        team.cars.assign(size_t(reader.ReadCount(kStringBytes)), krString());
        for (krString& car : team.cars)
            reader.ReadString(car);
    }
}

void krStartTrigger::ReadRushValues(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    if (version >= kRushValues)
    {
        respect = reader.ReadInt32();
        money = reader.ReadInt32();
        contacts = reader.ReadInt32();
    }
    if (version >= kAiMode) aiMode = reader.ReadInt32();
    if (version >= kPlayOnce) playOnce = uint8_t(reader.ReadInt8());
    if (version >= kForcedCars)
        for (krForcedCar& forced : forcedCars)
        {
            reader.ReadString(forced.car);
            forced.color = reader.ReadInt32();
        }
}

void krStartTrigger::OnTrigger(const int32_t* payload)
{
    LevelMapFile = map;
    LevelLoadScreen = loadScreen.EndsWithW(u".krMenu") ? loadScreen : krString(u"Menu\\Loading.krMenu");
    LevelTextureDir = textureDir;
    LevelFastLoad = fastLoad;
    LevelLoadScreenInput = loadScreenInput;
    if (context) FireFrom(*payload, false);
}

void krStartTrigger::OnTriggerMessage(int32_t* payload)
{
    OnTrigger(payload);
}
