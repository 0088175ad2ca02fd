#pragma once
// A mission read as the editor reads it: through the palette's factories (the
// game's for kinds without a node yet), into a document and a mission scene.
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/krEditorReadFactories.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <vector>

struct WorldMissionRead
{
    std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    CRelationalEditorDoc document;
    std::vector<int32_t> roots;
    bool failed = false;

    explicit WorldMissionRead(const std::vector<uint8_t>& bytes)
    {
        krSerializeLoad reader;
        reader.scene = scene.get();
        const krEditorReadFactories editorKinds(reader, document);
        RegisterTriggerClasses();
        RegisterModeTriggerClasses();
        for (const krSerializeFactory* factory : GetTriggerFactories())
            reader.AddFactory(*factory);
        krMemoryReadStream in(bytes, krString(u"Missions\\World.krScript"));
        reader.ReadDump(in, roots, 1);
        failed = reader.Failed();
    }
    // The root's node of that kind; null for another kind.
    template <class Node> Node* Get(int32_t index)
    {
        return dynamic_cast<Node*>(scene->GetEntity(roots.at(size_t(index))));
    }
    // The document's nodes of that kind, in its order.
    template <class Node> std::vector<Node*> All()
    {
        std::vector<Node*> found;
        for (krEditNode* node : document.nodes)
            if (auto* kind = dynamic_cast<Node*>(node)) found.push_back(kind);
        return found;
    }
    // The same bytes saved again.
    std::vector<uint8_t> Save() { return mission::SaveMission(*scene, roots); }
};
