/*
 * A decoration that drives a model along a route of connection-net nodes. The model is either a
 * static mesh or, when an animation file exists for the name, an animated skeleton with an effect
 * entity. Reset puts a motion at the first route node, facing the second. Advance turns the motion
 * toward its target, moves it by its speed and, near the target, follows a random link or restarts
 * the route. OnUpdate applies the motion every step, the render handlers draw whichever form
 * exists, and DrawProxyLap replays the route from its start as proxy boxes.
 */
#include "game/world/krDecoObject.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMath.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/mesh/krSkeleton.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/roadnets/krConnectionNet.h"
#include "game/world/makers/krWorldEntityMakers.h"

#include <algorithm>
#include <cmath>

namespace
{

// Slerp fraction per second of step time toward the target heading.
constexpr float kTurnRate = 5.0f;
// Fraction per second by which the speed closes on the target node's speed.
constexpr float kSpeedRate = 2.5f;
// A lap of proxy boxes: five steps of 0.1 s between two boxes.
constexpr int32_t kLapStepsPerBox = 5;
constexpr float kLapStepTime = 0.1f;
// A lap ends at its start, or after this many boxes per route node.
constexpr int64_t kLapBoxesPerRouteNode = 4;

krQuaternion OrientationOf(const krVertex& direction)
{
    krQuaternion q;
    q.FromMatrix(OrientationFromDirection(direction));
    return q;
}

// A node speed that is not a number counts as standing still.
float NodeSpeed(const ConnectionNode& node)
{
    return std::isfinite(node.Speed) ? node.Speed : 0.0f;
}

} // namespace

krDecoObject::krDecoObject(krRunningGame& game, krGameLayer* layer, const krString& name,
                           krShaderParams* worldParams)
    : layer(layer), name(name), game_(game), worldParams_(worldParams)
{
    const krString base = krString::Format(u"Models\\%ls", name);
    const krString animationFile = krString::Format(u"Models\\%ls.KRA", name);
    // The .KRA file selects the animated form; without it only the static mesh is loaded, and no
    // effect entity is made.
    if (FileExists(animationFile))
    {
        auto mesh = std::make_unique<krMesh>(krString::Format(u"%ls.KRM", base), krString(), 1);
        animatedModel_ = std::make_unique<krSkeleton>(krString::Format(u"%ls.KRSK", base), std::move(mesh));
        if (worldParams_) animatedModel_->SetParent(worldParams_);
        // The animation moves the root bone as stored.
        animatedModel_->SetRootMotionFlag(false);
        animation_ = std::make_unique<krAnimation>(animationFile, 1);
        animatedModel_->AddAnimation(animation_.get());
        effect_.Reset(
            MakeWorldEntity(WorldEntityMakers().effect, game, krString::Format(u"FX\\%ls.xml", name), false));
        // Returning here leaves staticModel_ empty, so every later handler takes the animated
        // branch.
        return;
    }
    staticModel_.Reset(
        std::make_unique<krAdvancedMesh>(this, krString::Format(u"%ls.KRM", base), krString(), 1));
    if (worldParams_) staticModel_->GetParams().SetParent(worldParams_);
}

krDecoObject::~krDecoObject()
{
    // Back out of the scene first, so they end here and now.
    staticModel_.Leave(true);
    effect_.Leave(true);
}

ConnectionNode* krDecoObject::RouteNode(size_t i) const
{
    // A route entry counts only with a net and an index from 0 up to the node count. For example,
    // route {3, 9} on a net of 5 nodes gives node 3 for i = 0 and null for i = 1.
    if (!net || i >= route.size() || route[i] < 0 || uint32_t(route[i]) >= net->Nodes.GetCount())
        return nullptr;
    return &net->Nodes[uint32_t(route[i])];
}

void krDecoObject::Reset(krDecoMotion& m) const
{
    m.speed = 0.0f;
    const ConnectionNode* start = RouteNode(0);
    // Both of the first two route nodes must resolve. Otherwise target stays null, which stops
    // OnUpdate and the proxy lap, and position and orientation keep their old values.
    m.target = start ? RouteNode(1) : nullptr;
    if (!m.target) return;
    m.position = start->Position;
    const krVertex direction = (m.target->Position - m.position).Normalized();
    m.orientation = OrientationOf(direction);
}

krMatrix33 krDecoObject::Advance(krDecoMotion& m, float dt, bool& wasReset) const
{
    wasReset = false;
    // m.target must be non-null here; OnUpdate and DrawProxyLap check it before each call.
    const krVertex toTarget = m.target->Position - m.position;
    const float lengthSquared = toTarget.LengthSquared();
    // No heading towards a node the object stands on: it keeps its orientation.
    if (lengthSquared > 0.0f && std::isfinite(lengthSquared))
    {
        const krQuaternion goal = OrientationOf(toTarget * krFastInverseSqrt(lengthSquared));
        // With dt 0.1 the fraction is 5 × 0.1 = 0.5, so the orientation turns halfway to the goal
        // in that step.
        m.orientation.Slerp(m.orientation, goal, kTurnRate * dt);
    }
    const krMatrix33 rotation = m.orientation.ToMatrix();
    // The rotation's third column is the forward axis the object moves along.
    const krVertex forward{rotation.m[0][2], rotation.m[1][2], rotation.m[2][2], 0.0f};
    m.position = m.position + forward * m.speed * dt;

    const krVertex& h = GetLocalBox().halfExtents;
    const float radiusSquared = h.LengthSquared();
    // The arrival test: with half-extents (1, 1, 2), radiusSquared is 6, so at speed 2 the target
    // counts as reached within a squared distance of 6. At speed 10 that distance becomes 20.
    const krVertex away = m.position - m.target->Position;
    // A speed against squared lengths: a fast object turns early.
    if (std::max(2.0f * m.speed, radiusSquared) > away.LengthSquared())
    {
        // A null link is a dead end. The motion restarts at the route start, and wasReset tells
        // the caller to restart the animation.
        m.target = m.target->RandomLink();
        if (!m.target)
        {
            Reset(m);
            wasReset = true;
            // Even after the reset there may be no usable route; then the function returns before
            // the target's speed is read.
            if (!m.target) return rotation;
        }
    }
    // The blend is clamped to [0, 1]. With dt 0.1 it is 0.25, so speed 0 toward a node speed of 8
    // becomes 2.
    m.speed += (NodeSpeed(*m.target) - m.speed) * std::clamp(kSpeedRate * dt, 0.0f, 1.0f);
    return rotation;
}

krMatrix34 krDecoObject::DrawingMatrix(const krMatrix33& rotation, const krVertex& position)
{
    // The quaternion (0, 1, 0, 0) is a half turn about y. It is built once and composed after the
    // rotation-and-position matrix.
    static const krMatrix34 halfTurn = krMatrix34::FromRotation(
        krQuaternion{0.0f, std::sin(Pi / 2.0f), 0.0f, std::cos(Pi / 2.0f)}.ToMatrix(), krVertex::Zero);
    return krMatrix34::FromRotation(rotation, position) * halfTurn;
}

krBox krDecoObject::GetLocalBox() const
{
    // The static mesh is used when both forms exist; with neither, the box is empty.
    const krMeshInterface* mesh = staticModel_     ? staticModel_->GetMesh()
                                  : animatedModel_ ? animatedModel_->GetMesh()
                                                   : nullptr;
    if (!mesh) return {};
    const krBox bounds = mesh->GetBounds();
    // A mesh without data has an inverted box: nothing to arrive with.
    return bounds.halfExtents.x < 0.0f ? krBox{} : bounds;
}

krBox krDecoObject::WorldBox(const krMatrix34& drawing) const
{
    return TransformBox(GetLocalBox(), drawing);
}

void krDecoObject::RestartAnimation()
{
    if (animatedModel_ && animation_) animatedModel_->Play(animation_.get(), 0.0f, -1, 0.25f, 1.0f);
}

void krDecoObject::OnGameReset()
{
    Reset(motion);
    // Until the first update: the start with no turn.
    drawing_ = krMatrix34::FromRotation(krMatrix34::Identity.GetRotation(), motion.position);
    RestartAnimation();
}

void krDecoObject::OnSceneAdd(const uint8_t&)
{
    // The log checks only the second node. Reset has already left target null for any route it
    // cannot use, which keeps the object still.
    OnGameReset();
    if (!RouteNode(1)) krConsoleHub::Printf("Decoration %ls: route outside its net, left standing", name);
    // Both parts join the owner scene here and leave it in OnSceneDel or the destructor.
    staticModel_.Join(GetOwnerScene());
    effect_.Join(GetOwnerScene());
}

void krDecoObject::OnSceneDel(const uint8_t& flag)
{
    // A non-zero flag asks for a quiet leave, which is passed on to both parts.
    const bool quiet = flag != 0;
    staticModel_.Leave(quiet);
    effect_.Leave(quiet);
}

void krDecoObject::OnUpdate(const krUpdateData& update)
{
    // Nothing moves without a model, or while the route has given no target.
    if ((!staticModel_ && !animatedModel_) || !motion.target) return;
    const float dt = update.stepTime;
    bool wasReset = false;
    const krMatrix33 rotation = Advance(motion, dt, wasReset);
    // A reset jumped the object back to the route start, so the animation starts over with it.
    if (wasReset) RestartAnimation();
    drawing_ = DrawingMatrix(rotation, motion.position);
    if (staticModel_)
    {
        const krVertex forward{rotation.m[0][2], rotation.m[1][2], rotation.m[2][2], 0.0f};
        // The static mesh gets the drawing matrix and a velocity of forward × speed. The early
        // return skips the skeleton and effect, which only the animated form has.
        staticModel_->SetOrientation(&drawing_, 1, forward * motion.speed, krVertex::Zero);
        return;
    }
    // The skeleton advances by the same step time as the motion. The effect is then placed at the
    // drawing matrix with zero vectors.
    animatedModel_->Update(dt);
    if (effect_)
    {
        krUpdateOrientationData placement{drawing_, krVertex::Zero, krVertex::Zero};
        krSendMessage<krUpdateOrientation>(*effect_.Get(), placement);
    }
}

void krDecoObject::OnVisTest(krVisTest& test)
{
    // Without a camera, the test keeps its value. The static mesh tests its own world box; the
    // skeleton tests the mesh bounds moved by drawing_.
    if (!test.camera) return;
    if (staticModel_)
        test.visible = uint8_t(test.camera->IsBoxVisible(staticModel_->GetWorldBox()) != 0);
    else if (animatedModel_)
        test.visible = uint8_t(test.camera->IsBoxVisible(WorldBox(drawing_)) != 0);
}

void krDecoObject::OnRender(const krRenderContext& render)
{
    if (staticModel_)
    {
        // Each form draws only when its style mask for this style contains the pass bit.
        if (staticModel_->GetStyleMask(render.style) & render.passBit)
            staticModel_->OnRender(render, nullptr);
    }
    else if (animatedModel_)
    {
        krMeshInterface* mesh = animatedModel_->GetMesh();
        if (mesh && (mesh->GetStyleMask(render.style) & render.passBit))
            animatedModel_->Draw(drawing_, render.pass, render.style);
    }
    // When the RenderPath setting is non-zero, the route net's debug drawing follows the model,
    // whichever form it has.
    if (net && Game().GetSettings().Get(u"RenderPath").GetInt(0) != 0) net->DebugDraw(Game().GetVideo());
}

void krDecoObject::OnVisRender(const krVisRenderData& request)
{
    if (request.boxes) DrawProxyLap(request);
}

void krDecoObject::DrawProxyLap(const krVisRenderData& request)
{
    // The random state is saved here and reseeded after the lap, so the lap's Advance calls leave
    // the shared draws of later updates as they were.
    const uint32_t generator = GetRandomState();
    krDecoMotion lap;
    Reset(lap);
    // firstTarget marks where the lap began. starting stays true until the lap has moved to
    // another target, so the return check cannot end the lap on its first box.
    const ConnectionNode* firstTarget = lap.target;
    krMatrix34 scale = krMatrix34::Identity;
    if (staticModel_)
    {
        // Only the static form scales the box by its half-extents; the animated form keeps an
        // identity scale.
        const krVertex h = GetLocalBox().halfExtents;
        scale.m[0][0] = h.x;
        scale.m[1][1] = h.y;
        scale.m[2][2] = h.z;
    }
    bool starting = true;
    // The budget is 4 boxes per route entry, so a route of 6 entries draws at most 24 boxes. The
    // lap ends sooner when it loses its target or comes back to its first one.
    for (int64_t budget = kLapBoxesPerRouteNode * int64_t(route.size()); lap.target && budget > 0; --budget)
    {
        if (lap.target == firstTarget && !starting) break;
        bool wasReset = false;
        for (int32_t i = 0; i < kLapStepsPerBox && lap.target; ++i)
            Advance(lap, kLapStepTime, wasReset);
        if (lap.target != firstTarget) starting = false;
        const krMatrix34 drawing = DrawingMatrix(lap.orientation.ToMatrix(), lap.position);
        // With a camera, only the boxes it can see are added; without one, every box is added.
        if (!request.camera || request.camera->IsBoxVisible(WorldBox(drawing)))
            request.boxes->AddBox(drawing * scale);
    }
    SeedRandom(generator);
}
