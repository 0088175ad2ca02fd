/*
 * Handlers and the record of the traffic spawner node. The message table routes the trigger, the
 * listener edits and kills to real handlers, and points every other declared message at the empty
 * OnIgnoredMessage. A single field list serves both writing and reading, so the two directions
 * share one field order. The node's own fields come first, then the base block.
 */
#include "game/missions/actions/krSpawnTraffic.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/missions/actions/krSpawnerMessages.h"
#include "game/missions/krNodeFields.h"

#include <algorithm>

// Only the first four handlers do any work. The ten messages after them all map to the same empty
// method.
void krSpawnTraffic::DeclareMessages(krMessageDeclarer<krSpawnTraffic>& messages)
{
    messages.Handle<krTriggerMessage, &krSpawnTraffic::OnTriggerMessage>();
    messages.Handle<krAddEntityListener, &krSpawnTraffic::OnAddEntityListener>();
    messages.Handle<krDelEntityListener, &krSpawnTraffic::OnDelEntityListener>();
    messages.Handle<krEntityKilled, &krSpawnTraffic::OnEntityKilled>();
    // Senders that fall back to another message when this one goes unhandled
    // rely on these answering.
    messages.Handle<krTriggerPreCache, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krUpdate, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krGetTriggerTarget, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krCollisionCull, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krTrafficCarPool, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krAddParked, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krRemoteAddCarMessage, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krAddCarMessage, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krDelParked, &krSpawnTraffic::OnIgnoredMessage>();
    messages.Handle<krDelCarMessage, &krSpawnTraffic::OnIgnoredMessage>();
}

// The same list drives both the writer and the reader. lights is given kSpawnTrafficLightsFrom,
// the data version from which the record holds that byte.
template <class Fields> void krSpawnTraffic::ListFields(Fields& fields)
{
    parameters.ListFields(fields);
    fields.Int8(lights, kSpawnTrafficLightsFrom);
}

// The node's fields go before krTrigger's block, and Read must consume them in this same order.
void krSpawnTraffic::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krSpawnTraffic::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krSpawnTraffic::OnTriggerMessage()
{
    Fire(false);
}

void krSpawnTraffic::OnEntityKilled(krEntityKilledData& kill)
{
    // A kill that a listener sends back here while the loop runs finds relaying_ set and returns
    // at once.
    if (relaying_) return;
    relaying_ = true;
    krScene* scene = GetOwnerScene();
    // A listener may add or remove listeners while it hears the kill.
    for (const int32_t id : std::vector<int32_t>(listeners))
        if (krMessageReceiver* listener = krScene::GetEntity(scene, id))
            listener->HandleMessage(krEntityKilled::ClassId, &kill, int32_t(sizeof(kill)), 0, 0);
    // The flag is cleared only after every listener has heard the kill, so the guard covers the
    // whole loop.
    relaying_ = false;
}

void krSpawnTraffic::OnAddEntityListener(const krEntityIdData& listener)
{
    // The search is linear. For example, with listeners {4, 9}, adding 9 leaves {4, 9}, and adding
    // 12 gives {4, 9, 12}.
    if (std::find(listeners.begin(), listeners.end(), listener.entity) == listeners.end())
        listeners.push_back(listener.entity);
}

void krSpawnTraffic::OnDelEntityListener(const krEntityIdData& listener)
{
    // Ids are listed once, so erasing the first match removes the id completely. For example,
    // removing 9 from {4, 9, 12} gives {4, 12}; an unlisted id changes nothing.
    const auto found = std::find(listeners.begin(), listeners.end(), listener.entity);
    if (found != listeners.end()) listeners.erase(found);
}
