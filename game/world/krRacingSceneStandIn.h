#pragma once
// Stand-in for the racing scene until the visibility subsystem is built: an
// entity with its scene listener part. Entities handed to it are only
// recorded; its queries record what they were asked and find nothing. It
// holds the viewer node stack that visibility handlers read, the node list
// that node reads resolve indices in, the traffic net's node positions until
// the car nets land, and the plain render list. Delete when krRacingScene lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krSceneListener.h"
#include "game/world/krVisNodeStandIn.h"

#include <cstdint>
#include <string>
#include <vector>

class krCamera;
class krGameLayer;
struct krVisibleSet;

class krRacingScene : public krMessageReceiver, public krSceneListener
{
    KR_CLASS(krRacingScene, krMessageReceiver)
public:
    explicit krRacingScene(krGameLayer* layer = nullptr) : layer_(layer) {}

    krGameLayer* GetLayer() const { return layer_; }

    void OnEntityAdded(krMessageReceiver* entity) override { EntityAdded(entity); }
    void OnEntityDetached(krMessageReceiver*) override {}
    void OnEntityRemoved(krMessageReceiver*) override {}

    void EntityAdded(krMessageReceiver* entity) { added.push_back(entity); }
    void AddLevelObject(krMessageReceiver* entity) { levelObjects.push_back(entity); }
    void RegisterVisCommands() {}
    void LoadVisData(const char16_t*) {}

    // Each query notes "<name> <pair0> <pair1>" in queries.
    void QueryCandidates(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                         std::vector<krMessageReceiver*>* candidates, bool append);
    void QueryWithVisNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                          krVisNode* node);
    void QueryWithCamera(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set);
    void QueryCandidatesMarked(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
                               std::vector<krMessageReceiver*>* candidates, std::vector<int32_t>* marks,
                               int32_t markValue, int32_t extra, bool mark, bool append);

    // The entity id the game scene gave the level's first placed object.
    int32_t baseEntityId = 0;
    // Entities that handle krRender but take no part in visibility tests.
    std::vector<krMessageReceiver*> plainRender;
    // The last entry belongs to the pass in progress; entries may be null.
    std::vector<krVisNode*> viewerNodes;
    // Every sample node of the level, by node index; not owned here.
    std::vector<krVisNode*> nodes;
    std::vector<krVertex> trafficNodes;
    // What the stand-in was handed and asked.
    std::vector<krMessageReceiver*> added;
    std::vector<krMessageReceiver*> levelObjects;
    std::vector<std::string> queries;

private:
    void Note(const char* name, const int32_t pair[2]);

    krGameLayer* layer_;
};

// The visibility compile's count of the traffic nodes reachable from a
// position; none here.
inline int32_t CountTrafficNodes(uint8_t, const krVertex&, int32_t)
{
    return 0;
}
