/*
 * Publishes a mission's level settings and keeps the process-wide list of node factories that
 * mission readers use. LoadMissionScript needs only the file to exist. It takes the content from
 * the installed source, or the defaults, and copies it into the level globals.
 * RegisterTriggerClasses fills the factory list once from function-local statics, so the pointers
 * stay valid for the program's life. Mission object nodes hear firings and pre-caches and only
 * report them to a watcher.
 */
#include "game/missions/krMissionStandIn.h"

#include "engine/core/io/krFile.h"
#include "game/base/krLevelSettings.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/actions/krSoundAndModelFactories.h"
#include "game/missions/krKeyTriggerStandIn.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/logic/krCompareTrigger.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krEntityCache.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krResetTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"

#include <memory>

namespace
{
// Each of these accessors holds a function-local static, built on first use, so setters work
// before any other static is initialized.
krMissionStandInSource& MissionSource()
{
    static krMissionStandInSource source;
    return source;
}

krMissionObjectWatcher& MissionObjectWatcher()
{
    static krMissionObjectWatcher watcher;
    return watcher;
}

// Empty until RegisterTriggerClasses runs, so GetTriggerFactories returns an empty list before
// that.
std::vector<const krSerializeFactory*>& TriggerFactories()
{
    static std::vector<const krSerializeFactory*> factories;
    return factories;
}

// What the start node does when the pre-read fires it.
void PublishLevelSettings(const krMissionStandInContent& content)
{
    LevelMapFile = content.map;
    LevelLoadScreen =
        content.loadScreen.EndsWithW(u".krMenu") ? content.loadScreen : krString(u"Menu\\Loading.krMenu");
    LevelTextureDir = content.textureDir;
    LevelFastLoad = content.fastLoad;
    LevelLoadScreenInput = content.loadScreenInput;
}
} // namespace

void SetMissionStandInSource(krMissionStandInSource source)
{
    MissionSource() = std::move(source);
}

bool LoadMissionScript(const krString& path)
{
    // A missing file returns before anything is published, so the previous level settings remain.
    if (!FileExists(path)) return false;
    // With no source installed, every existing path publishes the default content.
    PublishLevelSettings(MissionSource() ? MissionSource()(path) : krMissionStandInContent{});
    return true;
}

void RegisterTriggerClasses()
{
    // Guards against a second fill; after the first call, later calls change nothing, including
    // the appended factories.
    if (!TriggerFactories().empty()) return;
    static const krTriggerClassFactory<krMissionObjectStandIn> missionObject;
    static const krTriggerClassFactory<krKeyTriggerStandIn> keyTrigger;
    static const krTriggerClassFactory<krStartTrigger> start;
    static const krTriggerClassFactory<krCountTrigger> count;
    static const krTriggerClassFactory<krDelayTrigger> delay;
    static const krTriggerClassFactory<krEnableTrigger> enable;
    static const krTriggerClassFactory<krDisableTrigger> disable;
    static const krTriggerClassFactory<krDummyTrigger> relay;
    static const krTriggerClassFactory<krTimeTrigger> time;
    static const krTriggerClassFactory<krRandomTrigger> random;
    static const krTriggerClassFactory<krTriggerTarget> target;
    static const krTriggerClassFactory<krEntityCache> cache;
    static const krTriggerClassFactory<krResetTrigger> reset;
    static const krTriggerClassFactory<krVolumeTrigger> volume;
    static const krTriggerClassFactory<krCompareTrigger> compare;
    static const krTriggerClassFactory<krControlItem> controlItem;
    static const krTriggerClassFactory<krGiveItem> giveItem;
    static const krTriggerClassFactory<krScriptClean> scriptClean;
    static const krTriggerClassFactory<krCreateTextMessage> textMessage;
    static const krTriggerClassFactory<krCutSceneBars> bars;
    // These twenty come first, in this order, and the sound and model factories follow.
    TriggerFactories() = {&missionObject, &keyTrigger, &start,       &count,       &delay,
                          &enable,        &disable,    &relay,       &time,        &random,
                          &target,        &cache,      &reset,       &volume,      &compare,
                          &controlItem,   &giveItem,   &scriptClean, &textMessage, &bars};
    AppendSoundAndModelFactories(TriggerFactories());
}

const std::vector<const krSerializeFactory*>& GetTriggerFactories()
{
    return TriggerFactories();
}

void krMissionObjectStandIn::DeclareMessages(krMessageDeclarer<krMissionObjectStandIn>& messages)
{
    messages.Handle<krTriggerMessage, &krMissionObjectStandIn::OnTrigger>();
    messages.Handle<krTriggerPreCache, &krMissionObjectStandIn::OnPreCache>();
}

void krMissionObjectStandIn::OnTrigger(int32_t* instigator)
{
    // The instigator pointer is read without a check, so the sender must pass a valid payload.
    if (MissionObjectWatcher()) MissionObjectWatcher()(GetEntityId(), "trigger", *instigator);
}

void krMissionObjectStandIn::OnPreCache()
{
    // A pre-cache has no value of its own, so 0 is reported.
    if (MissionObjectWatcher()) MissionObjectWatcher()(GetEntityId(), "precache", 0);
}

void SetMissionObjectWatcher(krMissionObjectWatcher watcher)
{
    MissionObjectWatcher() = std::move(watcher);
}
