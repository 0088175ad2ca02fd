#include "game/missions/krMissionStandIn.h"

#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krLevelSettings.h"
#include "game/missions/krKeyTriggerStandIn.h"

uint8_t TriggerLocalFireDefault = 0;

namespace
{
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

krMissionStandInContent MissionContent(const krString& path)
{
    return MissionSource() ? MissionSource()(path) : krMissionStandInContent{};
}

std::vector<krTriggerFactory>& TriggerFactories()
{
    static std::vector<krTriggerFactory> factories;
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
    if (!FileExists(path)) return false;
    PublishLevelSettings(MissionContent(path));
    return true;
}

void RegisterTriggerClasses()
{
    if (TriggerFactories().empty()) TriggerFactories().push_back({"krMissionObjectStandIn"});
}

const std::vector<krTriggerFactory>& GetTriggerFactories()
{
    return TriggerFactories();
}

void krSerializeLoad::ReadDump(const krString& path, std::vector<int32_t>& ids, int32_t)
{
    if (!scene_ || !FileExists(path)) return;
    const krMissionStandInContent content = MissionContent(path);
    for (int32_t i = 0; i < content.rootCount; ++i)
        AddRoot(new krMissionObjectStandIn, ids);
    for (int32_t i = 0; i < content.keyTriggerCount; ++i)
        AddRoot(new krKeyTriggerStandIn, ids);
}

void krSerializeLoad::AddRoot(krMessageReceiver* object, std::vector<int32_t>& ids)
{
    if (const int32_t id = scene_->AddEntity(object))
        ids.push_back(id);
    else
        delete object;
}

void krMissionObjectStandIn::DeclareMessages(krMessageDeclarer<krMissionObjectStandIn>& messages)
{
    messages.Handle<krTriggerMessage, &krMissionObjectStandIn::OnTrigger>();
    messages.Handle<krTriggerPreCache, &krMissionObjectStandIn::OnPreCache>();
}

void krMissionObjectStandIn::OnTrigger(int32_t* instigator)
{
    if (MissionObjectWatcher()) MissionObjectWatcher()(GetEntityId(), "trigger", *instigator);
}

void krMissionObjectStandIn::OnPreCache()
{
    if (MissionObjectWatcher()) MissionObjectWatcher()(GetEntityId(), "precache", 0);
}

void SetMissionObjectWatcher(krMissionObjectWatcher watcher)
{
    MissionObjectWatcher() = std::move(watcher);
}
