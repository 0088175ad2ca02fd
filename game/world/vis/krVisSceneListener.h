#pragma once
// The racing scene's listener part: how the world scene and the level reader
// reach the visibility of a level. It observes the game scene, sorting its
// entities into lists, holds the plain render list (entities drawn in every
// pass without a test) and answers the camera queries.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krSceneListener.h"

#include <cstdint>
#include <vector>

class krCamera;
class krMessageReceiver;
class krVisNode;
struct krVisibleSet;

class krVisSceneListener : public krSceneListener
{
public:
    void OnEntityAdded(krMessageReceiver* entity) override { EntityAdded(entity); }
    void OnEntityDetached(krMessageReceiver* entity) override { EntityDetached(entity); }
    void OnEntityRemoved(krMessageReceiver* entity) override { EntityDestroyed(entity); }

    virtual void EntityAdded(krMessageReceiver* entity) = 0;
    virtual void EntityDetached(krMessageReceiver* entity) = 0;
    // Only the entity's address may be used: it is being destroyed.
    virtual void EntityDestroyed(krMessageReceiver* entity) = 0;
    // Reads the level's visibility file.
    virtual void LoadVisData(const krString&) {}
    virtual void AddLevelObject(krMessageReceiver* entity) = 0;
    virtual void RemoveLevelObject(krMessageReceiver* entity) = 0;

    // Sends krVisTest to each candidate and sorts the answers into the set;
    // with append the frustum list is emptied first and collects every entity
    // that answered visible.
    virtual void QueryCandidates(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                                 const std::vector<krMessageReceiver*>* candidates, bool append) = 0;
    // The candidates seen from the node (all level objects without one), then
    // the vis-test list.
    virtual void QueryWithVisNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                                  krVisNode* node) = 0;
    // As QueryWithVisNode from the active node nearest to the camera.
    virtual void QueryWithCamera(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set) = 0;
    // QueryCandidates with key 0 and the extra word; with mark set and a
    // non-zero extra word each visible candidate's element of marks becomes
    // markValue.
    virtual void QueryCandidatesMarked(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
                                       const std::vector<krMessageReceiver*>* candidates,
                                       std::vector<int32_t>* marks, int32_t markValue, int32_t extra,
                                       bool mark, bool append) = 0;

    // Entities that handle krRender but take no part in visibility tests.
    std::vector<krMessageReceiver*> plainRender;
};
