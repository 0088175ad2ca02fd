#pragma once
// The per-level owner of the visibility data: the vis nodes, the sorting of the
// game scene's entities into the vis-test list (entities that handle
// krVisTest), the plain render list and the level's placed objects, and the
// camera queries of the world scene. As an entity it handles krRender only,
// which is how its debug view of the nodes is drawn. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/world/vis/krVisProbe.h"
#include "game/world/vis/krVisSampleNode.h"
#include "game/world/vis/krVisSceneListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class krCamera;
class krCarNet;
class krEngine;
class krGameLayer;
class krPropertyTable;
class krReadStream;
class krWorldScene;
class krWriteStream;

// What a tool holds open on the scene between its prepare and restore calls
// (the visibility precomputation's session); the scene releases it first.
class krSceneToolSession
{
public:
    virtual ~krSceneToolSession() = default;
};

struct krVisLine
{
    krVertex from;
    krVertex to;
    krColor colour;
};

// What the racing scene reaches besides the game scene it observes.
struct krRacingSceneLinks
{
    // Its video device draws the debug view; its frame timer restarts after a
    // write. Null: neither.
    krEngine* engine = nullptr;
    // The traffic net (the first of the layer's car-net pair), or null.
    std::function<const krCarNet*()> trafficNet;
    // The world scene that owns the racing scene, or null: its markers and
    // bounds place vis nodes.
    krWorldScene* world = nullptr;
    // The placement's reach besides: the car-net pair (traffic, AI; null when
    // the layer has none), the first player's camera (null: none) and the
    // game's view ray. Empty: the placement has none of it.
    std::function<const krCarNet*(int32_t which)> carNet{};
    std::function<const krCamera*()> playerCamera{};
    krVisProbe probe{};
    // The game's configuration variables: with "PrintVis" set each vis test
    // prints a line. Null: none set.
    const krPropertyTable* settings = nullptr;
};

class krRacingScene : public krMessageReceiver,
                      public krVisSceneListener,
                      public krVisibilityObject,
                      public krWeakTarget<krRacingScene>
{
    KR_CLASS(krRacingScene, krMessageReceiver)
public:
    // The pass that draws the debug view.
    static constexpr int32_t kDebugPass = 20;

    explicit krRacingScene(krGameLayer* layer = nullptr, krRacingSceneLinks links = {});
    ~krRacingScene() override;

    static void DeclareMessages(krMessageDeclarer<krRacingScene>& messages);

    krGameLayer* GetLayer() const { return layer_; }

    // An entity that handles krOcclusionData is in no list; else one that
    // handles krVisTest is in the vis-test list, else one that handles
    // krRender in the plain render list.
    void EntityAdded(krMessageReceiver* entity) override;
    void EntityDetached(krMessageReceiver* entity) override;
    // Out of every list, the level objects and every node's entries included.
    void EntityDestroyed(krMessageReceiver* entity) override;
    // The scene replays its entities after this.
    void Reset() override;
    void LoadVisData(const krString& name) override;
    // LoadVisData's reading; name only for messages. A file that is not a
    // visibility file of version 5 to 10, or whose counts, indices or ranges do
    // not fit, gets a line and changes nothing (false). Otherwise the nodes are
    // replaced, visibility is enabled, and unresolved references stay empty
    // slots (one line for the nodes that have some).
    bool ReadVisData(krReadStream& in, const krString& name);
    void AddLevelObject(krMessageReceiver* entity) override { levelObjects.push_back(entity); }
    void RemoveLevelObject(krMessageReceiver* entity) override;

    void QueryCandidates(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                         const std::vector<krMessageReceiver*>* candidates, bool append) override;
    void QueryWithVisNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                          krVisNode* node) override;
    void QueryWithCamera(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set) override;
    void QueryCandidatesMarked(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
                               const std::vector<krMessageReceiver*>* candidates, std::vector<int32_t>* marks,
                               int32_t markValue, int32_t extra, bool mark, bool append) override;

    krVisNode* TopViewerNode() const override;
    bool ViewerSees(const krVisNode& viewer, int32_t passKey, const krVisNode* object) const override;
    krVisSampleNode* FindNearestVisNode(const krVertex& position, bool activeOnly) const override;
    // krRender: in the debug pass, with the show flag set and a video device,
    // a line above every node and short ones above what the nearest sees.
    void DrawVisNodes(const krRenderContext& render, int32_t size, int32_t connection1, int32_t connection2);
    // The debug view's lines from the camera's position: up from every node
    // (blue the nearest active one, red other active ones, yellow inactive
    // ones), short green ones above what the nearest sees. None without an
    // active node.
    std::vector<krVisLine> GetDebugLines(const krVertex& camera) const;

    // What resolves the nodes' stored references now.
    krVisNodeLinks GetNodeLinks() const;
    krEngine* GetEngine() const { return links_.engine; }
    krWorldScene* GetWorld() const { return links_.world; }
    const krRacingSceneLinks& GetLinks() const { return links_; }
    // The stamp of the visibility data: entity ids that visibility records
    // store (the file's, a scripted camera's samples) move by the difference
    // between the stamp saved with them and this one, which changes whenever
    // the level is built again.
    int32_t GetVisStamp() const { return baseEntityId; }
    // Every node leaves the list but stays alive until the scene goes, since
    // other nodes' lists, level objects and cameras may still point at it;
    // the world's active vis node is cleared. The compile cursor becomes 0.
    void RetireVisNodes();
    // Every node's index becomes its position in the list.
    void RenumberVisNodes();
    // The compile cursor and the split range within [0, node count].
    int32_t GetCompileCursor() const;
    void GetSplitRange(int32_t& first, int32_t& end) const;

    // The entity id the game scene gave the level's first placed object.
    int32_t baseEntityId = 0;
    uint8_t visibilityEnabled = 1;
    // Owned; each node's index is its position here.
    std::vector<std::unique_ptr<krVisSampleNode>> visNodes;
    // Nodes taken out of the list by the placement commands.
    std::vector<std::unique_ptr<krVisSampleNode>> retiredVisNodes;
    std::vector<krMessageReceiver*> visTest;
    std::vector<krMessageReceiver*> levelObjects;
    uint8_t showVisNodes = 0;
    int32_t rangeFirst = 0;
    int32_t rangeEnd = 0;
    int32_t compileCursor = 0;
    // The last entry is the viewer's node of the query in progress (null: none).
    std::vector<krVisNode*> viewerNodes;
    // Open from a tool's prepare call to its restore call; null otherwise.
    std::unique_ptr<krSceneToolSession> toolSession;

private:
    struct MarkRequest;
    void QueryFromNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                       krVisNode* node);
    void VisQuery(krCamera* camera, const int32_t pair[2], int32_t key, int32_t extra, krVisibleSet* set,
                  const std::vector<krMessageReceiver*>* candidates, bool append, const MarkRequest* mark);
    // The list the class tests choose for the entity, or null.
    std::vector<krMessageReceiver*>* ListFor(krMessageReceiver* entity);

    krGameLayer* layer_;
    krRacingSceneLinks links_;
};

// Writes the scene's visibility file and its reduced byte-swapped copy
// ("%lsWii"), then restarts the frame timer; a file that cannot be written
// gets a console line.
void WriteVisData(const krRacingScene& scene, const krString& name);
// The two files' contents.
void SaveVisData(const krRacingScene& scene, krWriteStream& out);
void SaveVisDataSwapped(const krRacingScene& scene, krWriteStream& out);
