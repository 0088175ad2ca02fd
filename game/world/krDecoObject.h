#pragma once
// A decoration: a model carried around the level on the deco net. It starts at
// the first node of its route and heads for the second; from every node it
// reaches it goes on to a random link, turning smoothly towards it and easing
// its speed towards the node's; a node without links sends it back to the
// start. The model is a static mesh entity, or, when "Models\<name>.KRA"
// exists, a skinned model looping its animation and carrying an effect.
//
// The static model and the effect live in the object's scene while the object
// does; they are the object's again when it leaves, and are deleted with it.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krGameMember.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class ConnectionNet;
class krAdvancedMesh;
class krAnimation;
class krGameLayer;
class krShaderParams;
class krSkeleton;
struct ConnectionNode;

// Where the object is on its way: all that its movement reads and writes.
struct krDecoMotion
{
    krVertex position;
    krQuaternion orientation;
    float speed = 0.0f;
    // Null while the route does not name two nodes of the net.
    ConnectionNode* target = nullptr;
};

class krDecoObject : public krMessageReceiver, public krGameMember
{
    KR_CLASS(krDecoObject, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krDecoObject>& messages)
    {
        messages.Handle<krGameReset, &krDecoObject::OnGameReset>();
        messages.Handle<krSceneAdd, &krDecoObject::OnSceneAdd>();
        messages.Handle<krSceneDel, &krDecoObject::OnSceneDel>();
        messages.Handle<krUpdate, &krDecoObject::OnUpdate>();
        messages.Handle<krVisTest, &krDecoObject::OnVisTest>();
        messages.Handle<krPreRender, &krDecoObject::OnPreRender>();
        messages.Handle<krRender, &krDecoObject::OnRender>();
        messages.Handle<krOcclusionData, &krDecoObject::OnOcclusionData>();
        messages.Handle<krVisRender, &krDecoObject::OnVisRender>();
    }

    // Loads the model named name; the world's parameter block (the world
    // scene's, which the layer points to) becomes the model's parent.
    krDecoObject(krRunningGame& game, krGameLayer* layer, const krString& name,
                 krShaderParams* worldParams = nullptr);
    ~krDecoObject() override;

    krRunningGame& Game() const override { return game_; }

    virtual void OnGameReset();
    virtual void OnSceneAdd(const uint8_t& flag);
    virtual void OnSceneDel(const uint8_t& flag);
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnVisTest(krVisTest& test);
    virtual void OnPreRender() {}
    virtual void OnRender(const krRenderContext& render);
    virtual void OnOcclusionData() {}
    virtual void OnVisRender(const krVisRenderData& request);

    // Movement, apart from the models. Reset puts the motion at the start of
    // the route heading for the first target; Advance moves it one step and
    // returns the rotation it used, setting wasReset when the path ended.
    void Reset(krDecoMotion& motion) const;
    krMatrix33 Advance(krDecoMotion& motion, float dt, bool& wasReset) const;
    // [rotation | position] turned half a turn about the local y axis.
    static krMatrix34 DrawingMatrix(const krMatrix33& rotation, const krVertex& position);

    krAdvancedMesh* GetStaticModel() const { return staticModel_.Get(); }
    krSkeleton* GetAnimatedModel() const { return animatedModel_.get(); }
    krMessageReceiver* GetEffect() const { return effect_.Get(); }
    krAnimation* GetAnimation() const { return animation_.get(); }
    const krMatrix34& GetDrawingMatrix() const { return drawing_; }
    // The model's local box; a zero box without mesh data.
    krBox GetLocalBox() const;

    krGameLayer* layer;
    krString name;
    // Set by the level reader: the level's deco net and node indices into it.
    ConnectionNet* net = nullptr;
    std::vector<int32_t> route;
    krDecoMotion motion;

private:
    // Entry i of the route as a node of the net; null outside it.
    ConnectionNode* RouteNode(size_t i) const;
    krBox WorldBox(const krMatrix34& drawing) const;
    void RestartAnimation();
    // Puts the unit box, scaled to the model, into the request's sink along one
    // simulated lap (only boxes in the camera's view when it has one); the
    // object and the engine's generator are left as they were.
    void DrawProxyLap(const krVisRenderData& request);

    // The animation outlives the skeleton that plays it.
    std::unique_ptr<krAnimation> animation_;
    std::unique_ptr<krSkeleton> animatedModel_;
    // In the decoration's scene while the decoration is.
    krKeptEntity<krAdvancedMesh> staticModel_;
    krKeptEntity<krMessageReceiver> effect_;
    krRunningGame& game_;
    krShaderParams* worldParams_;
    krMatrix34 drawing_ = krMatrix34::Identity;
};
