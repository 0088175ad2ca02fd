#pragma once
// A loaded level of boxes for the visibility precomputation's tests, with vis
// nodes and self-drawing entities added by the test.
#include "engine/core/math/krRandom.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/world/krRacingScene.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "game/world/objects/krWorldRender.h"
#include "viscompiler/krVisPrecompute.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/viscompiler/krVisLevelFixture.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/level/LevelWriter.h"

#include <memory>
#include <string>

// Puts one box down for the precomputation and draws a random number doing so.
class VisBoxEntity : public krMessageReceiver
{
    KR_CLASS(VisBoxEntity, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<VisBoxEntity>& messages)
    {
        messages.Handle<krVisRender, &VisBoxEntity::OnVisRender>();
    }
    void OnVisRender(krVisRenderData* request)
    {
        ++laps;
        RandomInt();
        if (request->boxes) request->boxes->AddBox(box);
    }

    krMatrix34 box = krMatrix34::Identity;
    int32_t laps = 0;
};

inline krMatrix34 PlacedBox(const krVertex& centre, float half)
{
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = half;
    m.m[0][3] = centre.x;
    m.m[1][3] = centre.y;
    m.m[2][3] = centre.z;
    return m;
}

// A loaded level of boxes with vis nodes added by the test.
struct VisLevelRig
{
    explicit VisLevelRig(const krLevelData& level, bool withVideo = false) : rig(true, false, withVideo)
    {
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(level).bytes;
        files.Put(u"Maps\\World.KRW", std::string(bytes.begin(), bytes.end()));
        rig.layer->LoadStep();
    }

    krRacingScene& Scene() const { return *rig.layer->World->racingScene; }
    krWorldObjectBase* Object(size_t i) const { return rig.layer->World->worldRender->objects[i]; }
    const krCarNet& Net() const { return *rig.layer->LevelNets->TrafficNet; }
    krVisSampleNode* AddNode(const krVertex& position, bool active = true)
    {
        auto node = std::make_unique<krVisSampleNode>();
        node->position = position;
        node->active = uint8_t(active);
        node->index = int32_t(Scene().visNodes.size());
        Scene().visNodes.push_back(std::move(node));
        return Scene().visNodes.back().get();
    }
    VisBoxEntity* AddBoxEntity(const krMatrix34& box)
    {
        auto entityOwned = std::make_unique<VisBoxEntity>();
        auto* entity = entityOwned.get();
        entity->box = box;
        rig.layer->Scene->AddEntity(std::move(entityOwned));
        return entity;
    }
    // One camera view along +z (half a turn about y: the identity looks along
    // -z) from the position.
    void Look(krVisNode* node, const krVertex& from, bool testWorldObjects = true, float fov = 1.0f)
    {
        PrepareOcclusionRendering(Scene());
        CollectVisibleObjects(Scene(), node, testWorldObjects, from, krQuaternion{0, 1, 0, 0}, fov, 1.0f,
                              &Scene().levelObjects);
        RestoreOcclusionRenderState(Scene());
    }
    void Compute(krVisNode* node, const krVertex& from, bool testWorldObjects = true)
    {
        PrepareOcclusionRendering(Scene());
        ComputeNodeVisibility(Scene(), node, testWorldObjects, from, &Scene().levelObjects);
        RestoreOcclusionRenderState(Scene());
    }

    MemoryFileSystem files;
    LayerRig rig;
};
