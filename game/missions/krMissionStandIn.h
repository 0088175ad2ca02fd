#pragma once
// Stand-in for the mission loading until it is built: the pre-read that
// publishes a mission's level settings, and the registry of node kinds the
// game's readers use: the factories of the kinds built so far and of the node
// stand-ins (the mission object below and the key trigger). What the pre-read finds in a
// mission comes from the source a test sets; without one every existing
// mission file names the default world, loading menu and texture folder.
// Delete when the mission loading lands.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class krSerializeFactory;

// The start node's values as far as a level load goes.
struct krMissionStandInContent
{
    krString map{u"Maps\\World.KRW"};
    krString loadScreen{u"Menu\\Loading.krMenu"};
    krString textureDir{u"Textures"};
    bool fastLoad = false;
    bool loadScreenInput = false;
};

using krMissionStandInSource = std::function<krMissionStandInContent(const krString& path)>;
// An empty source (the default) gives the defaults for every path.
void SetMissionStandInSource(krMissionStandInSource source);

// False when the mission file does not exist; otherwise the start node has set
// the level settings.
bool LoadMissionScript(const krString& path);

// Fills the factory list once.
void RegisterTriggerClasses();
const std::vector<const krSerializeFactory*>& GetTriggerFactories();
// The HUD link, screen image and end game kinds, appended.
void AddScreenNodeFactories(std::vector<const krSerializeFactory*>& factories);

// A node of a kind not built yet, as missions hold them: it hears firings and
// the pre-cache and passes nothing on. Its record is the base part alone.
class krMissionObjectStandIn : public krTrigger
{
    KR_CLASS(krMissionObjectStandIn, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krMissionObjectStandIn>& messages);

private:
    void OnTrigger(int32_t* instigator);
    void OnPreCache();
};

// Hears what mission objects hear: the object's id, "trigger" with the
// instigator or "precache" with 0. An empty watcher hears nothing.
using krMissionObjectWatcher = std::function<void(int32_t entityId, std::string_view message, int32_t value)>;
void SetMissionObjectWatcher(krMissionObjectWatcher watcher);
