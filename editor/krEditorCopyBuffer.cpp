/*
 * Keeps one program-wide buffer of node clones and their source ids in parallel lists. Copy clones
 * each node and keeps only the clones that carry a trigger. PasteInto hands each clone to the
 * document's scene, points the link ids among the pasted nodes from the old ids to the new ones,
 * and empties the buffer.
 */
#include "editor/krEditorCopyBuffer.h"

#include "editor/CRelationalEditorDoc.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/net/krNetScene.h"

#include <algorithm>

bool SkipNextSelectClick = false;

krEditorCopyBuffer& krEditorCopyBuffer::The()
{
    static krEditorCopyBuffer buffer;
    return buffer;
}

void krEditorCopyBuffer::Clear()
{
    clones_.clear();
    sourceIds_.clear();
    sourceScene_ = nullptr;
}

void krEditorCopyBuffer::ForgetScene(const krScene* scene)
{
    if (scene && sourceScene_ == scene) sourceScene_ = nullptr;
}

void krEditorCopyBuffer::Copy(const std::vector<krEditNode*>& nodes, const krScene* from)
{
    Clear();
    sourceScene_ = from;
    for (krEditNode* node : nodes)
    {
        std::unique_ptr<krEditNode> clone(node->Clone());
        // A clone that fails or has no trigger is left out together with its id, so both lists
        // keep the same index.
        if (!clone || !clone->GetTrigger()) continue;
        sourceIds_.push_back(node->GetTriggerId());
        clones_.push_back(std::move(clone));
    }
}

std::vector<krEditNode*> krEditorCopyBuffer::PasteInto(CRelationalEditorDoc& document)
{
    // A forgotten or never-set source scene counts as another scene.
    const bool sameScene = sourceScene_ != nullptr && sourceScene_ == document.scene.get();
    std::vector<krEditNode*> pasted;
    std::vector<int32_t> fromIds, newIds;
    for (size_t i = 0; i < clones_.size(); ++i)
    {
        // Released first: the scene takes the trigger, which owns the node, so this unique pointer
        // must not delete it as well.
        krEditNode* node = clones_[i].release();
        // The scene owns the node through its trigger from here on.
        const int32_t id = document.scene->AddEntity(std::unique_ptr<krMessageReceiver>(node->GetTrigger()));
        if (id == 0) continue; // refused: the pointer it was handed deleted the node
        node->document = &document;
        document.nodes.push_back(node);
        pasted.push_back(node);
        fromIds.push_back(sourceIds_[i]);
        newIds.push_back(id);
    }
    for (krEditNode* node : pasted)
        for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        {
            node->ForEachLinkIdRef(kind,
                                   [&](int32_t& id)
                                   {
                                       // Example: nodes 5 and 7 pasted as 12 and 13 turn a link to
                                       // 5 into 12; a link to 9 stays in the same scene and
                                       // becomes 0 elsewhere. A refused clone's id is missing
                                       // here, so links to it count as uncopied.
                                       const auto found = std::find(fromIds.begin(), fromIds.end(), id);
                                       if (found != fromIds.end())
                                           id = newIds[size_t(found - fromIds.begin())];
                                       else if (!sameScene)
                                           id = 0;
                                   });
            // Drops the zeroed ids, so only links that can be resolved remain.
            if (!sameScene) node->KeepLinkIds(kind, [](int32_t id) { return id != 0; });
        }
    // The clones were released, so Clear only empties the lists.
    Clear();
    return pasted;
}
