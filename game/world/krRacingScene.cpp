/*
 * Sorts the game scene's entities into the vis-test and plain render lists, and answers visibility
 * queries by sending krVisTest to each candidate and collecting the answers in a krVisibleSet. A
 * camera query takes the nearest active vis node, or a given one, and pushes it on viewerNodes so
 * handlers can read it through TopViewerNode. It then tests that node's entities for the pass key,
 * or every level object when there is no node, then the vis-test list, and pops the node. Node
 * helpers keep the compile cursor and split range inside the node list, and the krRender handler
 * draws the nodes as debug lines.
 */
#include "game/world/krRacingScene.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCamera.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/krWorldScene.h"
#include "game/world/vis/krVisibleSet.h"

#include <algorithm>

namespace
{
// Larger than any distance within a level.
constexpr float kNoNodeNearer = 1e10f;
// Heights of the debug view's lines: the tall one above every node, the short one above what the
// nearest node sees.
constexpr float kNodeLineHeight = 1000.0f;
constexpr float kSeenLineHeight = 10.0f;

// Heights count four times over.
float VisDistance(const krVertex& node, const krVertex& position)
{
    krVertex delta = node - position;
    // Scaling y by 4 makes a height gap count 16 times in the squared result: node (0,10,0) and
    // position (3,0,4) give 9 + 1600 + 16 = 1625 instead of 125.
    delta.y *= 4.0f;
    return delta.LengthSquared();
}

// Removes only the first match, so an entity listed twice keeps one entry.
void EraseFirst(std::vector<krMessageReceiver*>& list, const krMessageReceiver* entity)
{
    const auto found = std::find(list.begin(), list.end(), entity);
    if (found != list.end()) list.erase(found);
}

krVertex Above(const krVertex& position, float height)
{
    // Only y is raised; x, z and w are kept.
    return {position.x, position.y + height, position.z, position.w};
}

// Clears the answers before each candidate; the sender's fields stay.
void ResetAnswers(krVisTest& test)
{
    // A candidate counts only if its handler sets visible; render starts at 1, so a visible answer
    // is drawn unless the handler clears it.
    test.visible = 0;
    test.render = 1;
    test.reserved2 = 0;
    // Parts of a candidate not drawn must not pass to the next one.
    test.partFlags.clear();
}
} // namespace

// Asks VisQuery to write value into marks at each visible candidate's index.
struct krRacingScene::MarkRequest
{
    std::vector<int32_t>* marks;
    int32_t value;
};

krRacingScene::krRacingScene(krGameLayer* layer, krRacingSceneLinks links)
    : layer_(layer), links_(std::move(links))
{
}

krRacingScene::~krRacingScene()
{
    // A tool's session reads the scene while it closes; the viewer stack and
    // the lists point into the nodes. All go first.
    toolSession.reset();
    viewerNodes.clear();
    visNodes.clear();
    retiredVisNodes.clear();
}

void krRacingScene::RetireVisNodes()
{
    for (std::unique_ptr<krVisSampleNode>& node : visNodes)
        retiredVisNodes.push_back(std::move(node));
    // The moves leave null pointers behind, so the list is emptied before anything walks it again.
    visNodes.clear();
    compileCursor = 0;
    if (links_.world) links_.world->activeVisNode = nullptr;
}

void krRacingScene::RenumberVisNodes()
{
    for (size_t i = 0; i < visNodes.size(); ++i)
        visNodes[i]->index = int32_t(i);
}

void krRacingScene::DeclareMessages(krMessageDeclarer<krRacingScene>& messages)
{
    messages.Handle<krRender, &krRacingScene::DrawVisNodes>();
}

std::vector<krMessageReceiver*>* krRacingScene::ListFor(krMessageReceiver* entity)
{
    // The occlusion check comes first, so an entity handling both krOcclusionData and krVisTest
    // joins no list; krVisTest before krRender puts an entity handling both only in the vis-test
    // list.
    if (!entity || entity->HandlesMessage(krOcclusionData::ClassId)) return nullptr;
    if (entity->HandlesMessage(krVisTest::ClassId)) return &visTest;
    if (entity->HandlesMessage(krRender::ClassId)) return &plainRender;
    return nullptr;
}

void krRacingScene::EntityAdded(krMessageReceiver* entity)
{
    if (std::vector<krMessageReceiver*>* list = ListFor(entity)) list->push_back(entity);
}

void krRacingScene::EntityDetached(krMessageReceiver* entity)
{
    // Uses the same choice as EntityAdded, so detaching finds the entity only if the messages it
    // handles have not changed since it was added.
    if (std::vector<krMessageReceiver*>* list = ListFor(entity)) EraseFirst(*list, entity);
}

void krRacingScene::EntityDestroyed(krMessageReceiver* entity)
{
    // Does not ask ListFor, so the entity leaves both lists whatever messages it handles now.
    EraseFirst(visTest, entity);
    EraseFirst(plainRender, entity);
    // Every copy in the level objects goes, not only the first.
    std::erase(levelObjects, entity);
    for (const std::unique_ptr<krVisSampleNode>& node : visNodes)
        node->Forget(entity);
}

void krRacingScene::Reset()
{
    // Level objects and vis nodes are kept; only the two lists the scene replays into are emptied.
    visTest.clear();
    plainRender.clear();
}

void krRacingScene::RemoveLevelObject(krMessageReceiver* entity)
{
    EraseFirst(levelObjects, entity);
}

krVisNode* krRacingScene::TopViewerNode() const
{
    // Null when no query is in progress or the query in progress has no node.
    return viewerNodes.empty() ? nullptr : viewerNodes.back();
}

bool krRacingScene::ViewerSees(const krVisNode& viewer, int32_t passKey, const krVisNode* object) const
{
    // A linear search of the viewer's entry for the pass key.
    const std::vector<krVisNode*>& nodes = viewer.FindEntry(passKey).visibleNodes;
    return std::find(nodes.begin(), nodes.end(), object) != nodes.end();
}

krVisSampleNode* krRacingScene::FindNearestVisNode(const krVertex& position, bool activeOnly) const
{
    krVisSampleNode* best = nullptr;
    // Distances are compared squared, so a node is chosen only if its weighted squared distance is
    // below this value.
    float bestDistance = kNoNodeNearer;
    for (const std::unique_ptr<krVisSampleNode>& node : visNodes)
    {
        if (activeOnly && !node->active) continue;
        const float distance = VisDistance(node->position, position);
        // The comparison is strict, so on a tie the earlier node in the list wins; an empty list,
        // or one with no active node when activeOnly is set, gives null.
        if (distance < bestDistance)
        {
            best = node.get();
            bestDistance = distance;
        }
    }
    return best;
}

void krRacingScene::QueryWithCamera(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set)
{
    // With visibility disabled or no camera, the node is null and QueryFromNode tests every level
    // object.
    krVisNode* node = visibilityEnabled && camera ? FindNearestVisNode(camera->position, true) : nullptr;
    QueryFromNode(camera, pair, key, set, node);
}

void krRacingScene::QueryWithVisNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                                     krVisNode* node)
{
    QueryFromNode(camera, pair, key, set, visibilityEnabled ? node : nullptr);
}

void krRacingScene::QueryFromNode(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                                  krVisNode* node)
{
    // The node is pushed before any handler runs so TopViewerNode reports it during the tests; a
    // query a handler starts stacks its own node on top.
    viewerNodes.push_back(node);
    // A copy: handlers may change the entry or the level objects meanwhile.
    const std::vector<krMessageReceiver*> candidates =
        node ? node->FindEntry(key).visibleEntities : levelObjects;
    QueryCandidates(camera, pair, key, set, &candidates, true);
    // Called directly so the set is not cleared again: the vis-test list's answers are added after
    // the candidates'.
    VisQuery(camera, pair, key, 0, set, &visTest, true, nullptr);
    viewerNodes.pop_back();
}

void krRacingScene::QueryCandidates(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set,
                                    const std::vector<krMessageReceiver*>* candidates, bool append)
{
    if (!set) return;
    set->visible.clear();
    set->groups.clear();
    // Without append the frustum list is left as the caller had it and nothing is added to it.
    if (append) set->frustum.clear();
    VisQuery(camera, pair, key, 0, set, candidates, append, nullptr);
}

void krRacingScene::QueryCandidatesMarked(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
                                          const std::vector<krMessageReceiver*>* candidates,
                                          std::vector<int32_t>* marks, int32_t markValue, int32_t extra,
                                          bool mark, bool append)
{
    if (!set) return;
    set->visible.clear();
    set->groups.clear();
    if (append) set->frustum.clear();
    const MarkRequest request{marks, markValue};
    // Marks are written only when the mark flag is set, extra is nonzero and the marks list
    // exists; the pass key is always 0 here.
    VisQuery(camera, pair, 0, extra, set, candidates, append,
             mark && extra != 0 && marks ? &request : nullptr);
}

void krRacingScene::VisQuery(krCamera* camera, const int32_t pair[2], int32_t key, int32_t extra,
                             krVisibleSet* set, const std::vector<krMessageReceiver*>* candidates,
                             bool append, const MarkRequest* mark)
{
    if (!set || !candidates) return;
    // Read once per query, not per candidate.
    const bool print = links_.settings && links_.settings->Get(u"PrintVis").GetInt(0) != 0;
    krVisTest test{};
    test.camera = camera;
    test.passValues[0] = pair[0];
    test.passValues[1] = pair[1];
    test.visibility = this;
    test.passKey = key;
    test.marking = extra;
    // By index: a handler may add entities to the vis-test list.
    for (size_t i = 0; i < candidates->size(); ++i)
    {
        krMessageReceiver* entity = (*candidates)[i];
        if (!entity) continue;
        ResetAnswers(test);
        entity->HandleMessage(krVisTest::ClassId, &test, int32_t(sizeof(test)), 0, 0);
        if (print)
            krConsoleHub::Printf("Posting Vis to %ls. Visible = %d, Render = %d", entity->GetClassName(),
                                 int32_t(test.visible), int32_t(test.render));
        if (!test.visible) continue;
        // The mark goes at the candidate's position in its list; positions past the end of marks
        // are skipped.
        if (mark && i < mark->marks->size()) (*mark->marks)[i] = mark->value;
        // The frustum list takes every visible entity, including those whose handler cleared
        // render.
        if (append) set->frustum.push_back(entity);
        if (!test.render) continue;
        // Part flags turn the entity into a group that carries its own copy of them, since
        // ResetAnswers clears them for the next candidate.
        if (test.partFlags.empty())
            set->visible.push_back(entity);
        else
            set->groups.push_back(
                {entity, std::vector<uint32_t>(test.partFlags.begin(), test.partFlags.end())});
    }
}

void krRacingScene::DrawVisNodes(const krRenderContext& render, int32_t, int32_t, int32_t)
{
    krVideo* video = links_.engine ? links_.engine->GetVideo() : nullptr;
    // kDebugPass is the only pass that draws; without a camera there is no position to find the
    // nearest node from.
    if (!showVisNodes || render.pass != kDebugPass || !video || !render.camera) return;
    for (const krVisLine& line : GetDebugLines(render.camera->position))
        video->DrawLine(line.from, line.to, line.colour);
}

std::vector<krVisLine> krRacingScene::GetDebugLines(const krVertex& camera) const
{
    std::vector<krVisLine> lines;
    const krVisSampleNode* nearest = FindNearestVisNode(camera, true);
    if (!nearest) return lines;
    const krColor red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    for (const std::unique_ptr<krVisSampleNode>& node : visNodes)
    {
        const krColor& colour = node.get() == nearest ? blue : node->active ? red : yellow;
        lines.push_back({node->position, Above(node->position, kNodeLineHeight), colour});
    }
    // Only the entry for pass key 0 is shown; null entries are skipped.
    for (const krVisNode* seen : nearest->FindEntry(0).visibleNodes)
        if (const auto* sample = static_cast<const krVisSampleNode*>(seen))
            lines.push_back({sample->position, Above(sample->position, kSeenLineHeight), green});
    for (const krNetNode* traffic : nearest->trafficNodes)
        if (traffic) lines.push_back({traffic->Position, Above(traffic->Position, kSeenLineHeight), green});
    return lines;
}

krVisNodeLinks krRacingScene::GetNodeLinks() const
{
    krVisNodeLinks links;
    // The scene the racing scene sits in is preferred; its owner scene is used otherwise.
    links.scene = GetScene() ? GetScene() : GetOwnerScene();
    links.nodes = &visNodes;
    // An empty trafficNet function gives a null net.
    links.trafficNet = links_.trafficNet ? links_.trafficNet() : nullptr;
    return links;
}

int32_t krRacingScene::GetCompileCursor() const
{
    // With 8 nodes, a cursor of 12 gives 8 and one of -3 gives 0.
    return std::clamp(compileCursor, 0, int32_t(visNodes.size()));
}

void krRacingScene::GetSplitRange(int32_t& first, int32_t& end) const
{
    // end is clamped first so that first never passes it: rangeFirst 7 and rangeEnd 5 with 10
    // nodes give end 5 and first 5.
    end = std::clamp(rangeEnd, 0, int32_t(visNodes.size()));
    first = std::clamp(rangeFirst, 0, end);
}
