/*
 * Joins another mission file to the running one in one of two modes, chosen by cleanOldScript.
 * Read keeps the loader's factory list. At pre-cache a new loader uses that list to merge the
 * resolved file into the owner scene, fill linkedRoots and flag the merged links. A firing then
 * either requests the named mission or forwards the instigator to each stored root.
 */
#include "game/missions/events/krScriptLink.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

namespace
{
// The data version from which the mode byte is in a dump.
constexpr int32_t kModeVersion = 48;
} // namespace

void krScriptLink::DeclareMessages(krMessageDeclarer<krScriptLink>& messages)
{
    messages.Handle<krTriggerPreCache, &krScriptLink::OnTriggerPreCache>();
    messages.Handle<krTriggerMessage, &krScriptLink::OnTriggerMessage>();
}

template <class Fields> void krScriptLink::ListFields(Fields& fields)
{
    fields.String(scriptName);
    // Files older than version 48 leave cleanOldScript at 1, so they load in replace mode.
    fields.Int8(cleanOldScript, kModeVersion);
}

void krScriptLink::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krScriptLink::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
    // Kept so the merge read at pre-cache knows the same node kinds as the read that made this
    // link.
    factories = reader.GetFactories();
}

krString krScriptLink::ScriptPath() const
{
    // For example, "Race\\Intro" gives "Scripts\\Race\\Intro.krScript".
    return krString::Format(u"Scripts\\%ls.krScript", scriptName);
}

bool krScriptLink::NameIsSafe() const
{
    if (IsNameInsideMounts(scriptName)) return true;
    krConsoleHub::Printf("^1krScriptLink: %ls names a file outside the game's folders", scriptName);
    return false;
}

krString krScriptLink::MergePath() const
{
    const krString inScripts = ScriptPath();
    if (FileExists(inScripts)) return inScripts;
    // Without a context the mission text is empty, has no separator, and the bare name is used.
    const krString mission = context ? context->GetMissionPath() : krString();
    const std::u16string_view text = mission.View();
    const size_t slash = text.rfind(u'\\');
    // A mission at the top of the data has its neighbours there: a name that
    // began with the separator would start at the root of the disk.
    if (slash == text.npos) return krString::Format(u"%ls.krScript", scriptName);
    // For example, mission "Missions\\City\\Race.krScript" with name "Bonus" gives
    // "Missions\\City\\Bonus.krScript".
    return krString::Format(u"%ls\\%ls.krScript", krString(text.substr(0, slash)), scriptName);
}

void krScriptLink::MarkMergedLinks(const std::vector<int32_t>& created) const
{
    // Ids that yield no krScriptLink are skipped; other node kinds stay unmarked.
    for (const int32_t id : created)
        if (auto* link = dynamic_cast<krScriptLink*>(krScene::GetEntity(GetOwnerScene(), id)))
            link->madeByMerge = 1;
}

void krScriptLink::OnTriggerPreCache()
{
    if (cleanOldScript) return;
    // Checked before the name, so a merged link never reads, and a file that links itself stops
    // after one level.
    if (madeByMerge)
    {
        krConsoleHub::Printf("^1krScriptLink: %ls is not read from a linked file", scriptName);
        return;
    }
    if (!NameIsSafe()) return;
    krSerializeLoad reader;
    reader.scene = GetOwnerScene();
    reader.context = context;
    for (const krSerializeFactory* factory : factories)
        reader.AddFactory(*factory);
    reader.ReadDump(MergePath(), linkedRoots, 1);
    std::vector<int32_t> created;
    // Only the ids are kept, because MarkMergedLinks looks each entity up in the scene.
    for (const auto& [index, id] : reader.objects)
        created.push_back(id);
    MarkMergedLinks(created);
}

void krScriptLink::OnTriggerMessage(int32_t instigator)
{
    // A disabled link returns before replicating, so remote peers see no firing either.
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    if (cleanOldScript)
    {
        // Replace mode requests the Scripts path only, never the path beside the mission that
        // merging falls back to.
        if (NameIsSafe() && context) context->RequestMission(ScriptPath());
        return;
    }
    krScene* scene = GetOwnerScene();
    const krTriggerFiringScope scope(scene, GetEntityId());
    // When the firing scope is not entered, no root fires.
    if (!scope.Entered()) return;
    // Iterates a copy, so a handler that changes linkedRoots cannot disturb the loop.
    for (const int32_t root : std::vector<int32_t>(linkedRoots))
        if (krMessageReceiver* entity = krScene::GetEntity(scene, root))
        {
            // A fresh copy for each root, so every root gets the received instigator even if a
            // handler writes through the pointer.
            int32_t payload = instigator;
            entity->HandleMessage(krTriggerMessage::ClassId, &payload, int32_t(sizeof(payload)), 0, 0);
        }
}
