/*
 * Serializes the start node's mission description and, on firing, copies the level-load options
 * into the running game's level settings. ListFields runs with either a writer or a reader, so
 * saving and loading walk the same fields in the same order, each field gated by a data version.
 * Read stops after the node's own fields in the pre-read and keeps the reader's game as context.
 * OnTrigger later needs that context to fire the links.
 */
#include "game/missions/logic/krStartTrigger.h"

#include "game/base/krRunningGame.h"
#include "game/base/records/krLevelSettings.h"
#include "game/missions/krNodeFields.h"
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
// Dumps of this version end the node's own fields after the teams.
constexpr int32_t kWithoutRushPart = 35;

// A team record in a dump: team, name and car count, then the cars.
constexpr int32_t kTeamRecordBytes = 12;
} // namespace

void krStartTrigger::DeclareMessages(krMessageDeclarer<krStartTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krStartTrigger::OnTriggerMessage>();
}

template <class Fields> void krStartTrigger::ListFields(Fields& fields)
{
    fields.Int8(pauseOnStart, kPauseOnStart);
    fields.Int8(allowStart, kMissionInfo);
    fields.Int32(name, kMissionInfo);
    fields.Int32(description, kMissionInfo);
    fields.String(internalName, kMissionInfo);
    fields.String(imageName, kMissionInfo);
    fields.String(map, kMap);
    fields.Int8(fastLoad, kFastLoad);
    fields.String(loadScreen, kLoadScreen);
    fields.Int8(loadScreenInput, kLoadScreenInput);
    fields.String(textureDir, kTextureDir);
    fields.Int8(multiplay, kTeams);
    fields.Count(teams, kTeamRecordBytes, kTeams);
    // The team records carry no versions of their own, because this check on kTeams guards the
    // whole list.
    if (fields.Has(kTeams))
        for (krMissionTeam& team : teams)
        {
            fields.Int32(team.team);
            fields.Int32(team.name);
            fields.Strings(team.cars);
        }
    // One version ends the node's own fields after the teams.
    if (fields.Version() == kWithoutRushPart) return;
    // This is reached for every version except 35. Reading a version-35 dump therefore leaves
    // respect, money, contacts, aiMode, playOnce and the forced cars at their current values, for
    // example aiMode 2 and playOnce 1.
    fields.Int32(respect, kRushValues);
    fields.Int32(money, kRushValues);
    fields.Int32(contacts, kRushValues);
    fields.Int32(aiMode, kAiMode);
    fields.Int8(playOnce, kPlayOnce);
    // All four slots are always listed, each gated by kForcedCars. The fixed array size sets the
    // count, not the dump.
    for (krForcedCar& forced : forcedCars)
    {
        fields.String(forced.car, kForcedCars);
        fields.Int32(forced.color, kForcedCars);
    }
}

void krStartTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    // The node's own fields come before the base class's block, and Read takes them in that same
    // order.
    krTrigger::Write(writer);
}

void krStartTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    if (reader.loadFlag == 0)
    {
        // The pre-read: the rest of the record (the base block) stays unread.
        context = reader.context;
        return;
    }
    // A full load continues into the base record right after the node's own fields.
    krTrigger::Read(reader);
}

void krStartTrigger::OnTrigger(const int32_t& payload)
{
    // Without level settings nothing is published, but the links can still fire if a game context
    // is set.
    if (krLevelSettings* settings = Game().GetLevelSettings())
    {
        settings->mapFile = map;
        // A load screen that does not end in .krMenu is replaced by the default. For example,
        // Menu\Custom.png becomes Menu\Loading.krMenu.
        settings->loadScreen =
            loadScreen.EndsWithW(u".krMenu") ? loadScreen : krString(u"Menu\\Loading.krMenu");
        settings->textureDir = textureDir;
        settings->fastLoad = fastLoad;
        settings->loadScreenInput = loadScreenInput;
    }
    // Without a game context, as before any Read, nothing behind the node fires.
    if (context) FireFrom(payload, false);
}

void krStartTrigger::OnTriggerMessage(const int32_t& payload)
{
    // The message handler only forwards, so an override of OnTrigger changes both the direct call
    // and the message path.
    OnTrigger(payload);
}
