#pragma once
// Stand-in for the mission triggers until missions are read: the pre-read that
// publishes a mission's level settings, the trigger class registry and the
// mission-dump reader, which puts the mission's root objects into the target
// scene. What a mission holds comes from the source a test sets; without one
// every existing mission file names the default world, loading menu and texture
// folder and holds one root object. Delete when the mission triggers land.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class krGameLayer;
class krScene;

// Fires a trigger node: the instigator's entity id, 0 for none.
KR_MESSAGE_CLASS(krTriggerMessage, int32_t)
// Mission objects load their resources; the byte carries nothing.
KR_MESSAGE_CLASS(krTriggerPreCache, uint8_t)

// What a mission file holds as far as a level load goes.
struct krMissionStandInContent
{
    // The start node's values.
    krString map{u"Maps\\World.KRW"};
    krString loadScreen{u"Menu\\Loading.krMenu"};
    krString textureDir{u"Textures"};
    bool fastLoad = false;
    bool loadScreenInput = false;
    // Root objects the dump reader puts into the target scene.
    int32_t rootCount = 1;
    // Key triggers it adds after them, also roots.
    int32_t keyTriggerCount = 0;
};

using krMissionStandInSource = std::function<krMissionStandInContent(const krString& path)>;
// An empty source (the default) gives the defaults for every path.
void SetMissionStandInSource(krMissionStandInSource source);

// False when the mission file does not exist; otherwise the start node has set
// the level settings.
bool LoadMissionScript(const krString& path);

struct krTriggerFactory
{
    const char* className;
};
// Copied by every new mission node into its local-fire flag: such a node fires
// its links also on a peer that is not the session authority.
extern uint8_t TriggerLocalFireDefault;

// Fills the factory list once.
void RegisterTriggerClasses();
const std::vector<krTriggerFactory>& GetTriggerFactories();

class krSerializeLoad
{
public:
    void SetTargetScene(krScene* scene) { scene_ = scene; }
    void SetSessionContext(krGameLayer* layer) { layer_ = layer; }
    void AddFactory(const krTriggerFactory& factory) { factories_.push_back(factory); }
    // Adds the mission's objects to the target scene and appends the ids of its
    // root objects to ids.
    void ReadDump(const krString& path, std::vector<int32_t>& ids, int32_t loadFlag);

private:
    void AddRoot(krMessageReceiver* object, std::vector<int32_t>& ids);

    krScene* scene_ = nullptr;
    krGameLayer* layer_ = nullptr;
    std::vector<krTriggerFactory> factories_;
};

// A root object read by the stand-in.
class krMissionObjectStandIn : public krMessageReceiver
{
    KR_CLASS(krMissionObjectStandIn, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMissionObjectStandIn>& messages);

    const bool localFire = TriggerLocalFireDefault != 0;

private:
    void OnTrigger(int32_t* instigator);
    void OnPreCache();
};

// Hears what mission objects hear: the object's id, "trigger" with the
// instigator or "precache" with 0. An empty watcher hears nothing.
using krMissionObjectWatcher = std::function<void(int32_t entityId, std::string_view message, int32_t value)>;
void SetMissionObjectWatcher(krMissionObjectWatcher watcher);
