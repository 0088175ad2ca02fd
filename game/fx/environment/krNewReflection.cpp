/*
 * Renders the world into a cube render target from a point at the viewing player's car, or at the
 * camera, and publishes the cube as a shader texture parameter. The constructor creates the cube,
 * registers the parameter and listens for the quality settings. At each main view, OnRender picks
 * the centre and owner and finds the lighting entity, then hands over to DrawCube. DrawCube pushes
 * view settings sized to the cube and binds each face and a shared depth buffer in turn, and
 * DrawFace points the object's own camera along that face and runs the world's render passes. The
 * camera, the visible set and the drawn-once flag carry over from one frame to the next.
 */
#include "game/fx/environment/krNewReflection.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krRunningGame.h"
#include "game/base/views/krCarBodyView.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krReflectionPass.h"
#include "game/world/objects/krWorldRender.h"

#include <algorithm>
#include <cmath>

namespace
{
// 24-bit depth with stencil, as the device's own.
constexpr int32_t kReflectionDepthFormat = 12;

// Only forward and up are stored; FaceOrientation derives the third axis from them with a cross
// product.
struct krReflectionFace
{
    krVertex forward;
    krVertex up;
};

// In the order the cube numbers its faces.
constexpr krReflectionFace kReflectionFaces[6] = {
    {{1, 0, 0, 0}, {0, 1, 0, 0}}, {{-1, 0, 0, 0}, {0, 1, 0, 0}}, {{0, -1, 0, 0}, {0, 0, -1, 0}},
    {{0, 1, 0, 0}, {0, 0, 1, 0}}, {{0, 0, -1, 0}, {0, 1, 0, 0}}, {{0, 0, 1, 0}, {0, 1, 0, 0}},
};

// Null when the game has no stepper or the stepper has no racing scene; DrawFace then only sets up
// the camera and draws nothing.
krWorldScene* ReflectionWorld(const krGameWorldAccess& game)
{
    krWorldStepper* stepper = game.GetWorld();
    return stepper && stepper->racingScene ? stepper->racingScene->GetWorld() : nullptr;
}
} // namespace

// The layer argument is unused. The cube is one level, a render target with automatic mipmaps;
// without a video device there is no cube, and OnRender then unpublishes the parameter at every
// main view.
krNewReflection::krNewReflection(krRunningGame& game, krGameLayer*, krShaderParams* params)
    : game_(game), settings_(game.GetSettings()), params_(params)
{
    if (krVideo* video = game_.GetVideo())
    {
        krTextureDesc desc{};
        desc.Format = 0;
        desc.Kind = krTexture::kCubeKind;
        desc.Width = kCubeEdge;
        desc.Height = kCubeEdge;
        desc.Levels = 1;
        desc.RenderTarget = 1;
        desc.AutoMipmaps = 1;
        cube_.Reset(video->CreateTexture(&desc, 0));
    }
    if (params_)
    {
        // The id is kept for every later SetTexture. The cube is published at once, before
        // anything has been drawn into it.
        textureId_ = params_->AddParam(krString(u"RealtimeReflectionTex"), krShaderParamTexture, true, false);
        params_->SetTexture(textureId_, cube_.Get());
    }
    reflectionStyle_ = GetShaderStyleId(krString(u"Reflection"));
    // The destructor removes both listeners under the same names.
    settings_.AddListener(krString(u"ReflectionQuality"), this, krString());
    settings_.AddListener(krString(u"RefFSAA"), this, krString());
}

krNewReflection::~krNewReflection()
{
    settings_.RemoveListener(krString(u"ReflectionQuality"), this);
    settings_.RemoveListener(krString(u"RefFSAA"), this);
    // The block outlives the cube: it must not keep pointing at it.
    if (params_) params_->SetTexture(textureId_, nullptr);
}

bool krNewReflection::OnPropertyChanged(const krString& name, const krString& value)
{
    // Other property names are ignored; the value is read with ToInt.
    if (name.EqualsW(u"ReflectionQuality"))
        quality_ = value.ToInt();
    else if (name.EqualsW(u"RefFSAA"))
        fsaa_ = value.ToInt();
    return true;
}

krQuaternion krNewReflection::FaceOrientation(int32_t face)
{
    // An out-of-range face is clamped, so -1 gives face 0 and 9 gives face 5.
    const krReflectionFace& axes = kReflectionFaces[std::clamp(face, 0, 5)];
    krMatrix33 rotation;
    // The first column is the cross product of up and forward, so the three columns form the face
    // camera's rotation.
    rotation.SetColumn(0, Cross(axes.up, axes.forward));
    rotation.SetColumn(1, axes.up);
    rotation.SetColumn(2, axes.forward);
    krQuaternion orientation;
    orientation.FromMatrix(rotation);
    return orientation;
}

void krNewReflection::OnRender(const krRenderContext& payload)
{
    krCamera* viewer = payload.camera;
    // A view without a camera has no far clip to borrow.
    if (viewer == &camera_ || !viewer) return;
    krVertex centre{};
    int32_t owner = 0;
    krGamePlayers& game = game_;
    // With no game layer, the centre stays at the zero vector and the owner at 0.
    if (game.HasGameLayer())
    {
        centre = viewer->position;
        // Only entity cameras map to a player slot. Any other camera gives -1, no car, and the
        // camera's own position as the centre.
        const int32_t slot = viewer->IsKindOf(krEntityCamera::ClassId)
                                 ? game.FindPlayerByCamera(static_cast<const krEntityCamera*>(viewer))
                                 : -1;
        krMessageReceiver* car = slot != -1 ? game.GetPlayerCar(slot) : nullptr;
        if (const krCarBodyView* body = AsCarBodyView(car))
        {
            // Lifted by half the model height: a body at y = 2 with a half height of 0.7 gives a
            // centre at y = 2.7.
            centre = body->GetBodyPosition();
            centre.y += body->GetModelHalfHeight();
            // This id goes into every face pass as the view owner, and the rain skips any view
            // whose owner is non-zero.
            owner = car->GetEntityId();
        }
        centre.w = 0.0f;
    }
    // The centre is worked out before this test, but it is only used for the main view.
    if (payload.pass != 0 || payload.style != 0 || !params_) return;
    krScene* scene = GetOwnerScene();
    auto* lighting =
        static_cast<krNewLighting*>(scene ? scene->FindEntityOfClass(krNewLighting::ClassId) : nullptr);
    // Without lighting or a cube, the parameter is set to null so that shaders are not given an
    // undrawn cube.
    if (!lighting || !cube_.Get())
    {
        params_->SetTexture(textureId_, nullptr);
        return;
    }
    // A cube drawn once stays published: clearing it here would take the
    // reflection away from the second frame on.
    if (drawnOnce_ && quality_ == 0) return;
    // While the faces are being drawn the parameter is null, so nothing drawn into the cube is
    // handed the cube itself; it is set back afterwards.
    params_->SetTexture(textureId_, nullptr);
    DrawCube(payload, centre, owner, *lighting);
    params_->SetTexture(textureId_, cube_.Get());
}

void krNewReflection::DrawCube(const krRenderContext& payload, const krVertex& centre, int32_t owner,
                               krNewLighting& lighting)
{
    krWorldScene* world = ReflectionWorld(game_);
    const krReflectionPass reflectionPass(world);
    // Set before anything is checked, so with quality 0 a draw without a world is never retried.
    drawnOnce_ = true;
    // The visibility grid is sized only once, at the first draw that has a world.
    if (world && !viewSetPrepared_)
    {
        world->SizeVisGrid(&viewSet_.grid);
        viewSetPrepared_ = true;
    }
    krViewSettings settings;
    const krTextureSize size = cube_.Get()->GetSize();
    settings.renderWidth = size.Width;
    settings.renderHeight = size.Height;
    // Popped after the face loop; in between, each face writes its own target and depth into these
    // pushed settings.
    lighting.PushViewSettings(settings);
    krVideo* video = game_.GetVideo();
    const int32_t depthSize[2] = {int32_t(size.Width), int32_t(size.Height)};
    // One depth buffer the size of a face, shared by every face and released after the loop.
    // Without one, the faces draw with no depth push.
    krTexture* depth =
        video ? video->AcquireDSBuffer(depthSize, kReflectionDepthFormat, true, 0, 0) : nullptr;
    // A cube has six faces, whatever the variables say.
    const int32_t first = std::clamp(settings_.Get(u"RefFaceMin").GetInt(0), 0, 6);
    const int32_t end = std::clamp(settings_.Get(u"RefFaceMax").GetInt(6), 0, 6);
    auto* cube = static_cast<krCubeTexture*>(cube_.Get());
    for (int32_t face = first; face < end; ++face)
    {
        krTexture* surface = cube->GetFace(face);
        // The frame's copy leaves its output target and depth current for the
        // passes after it: the face's own depth, not the back buffer's.
        lighting.GetViewSettings().outputTarget = surface;
        lighting.GetViewSettings().outputDepth = depth;
        // What the passes draw beside the lit frame lands in the face, not on
        // the screen of the view being drawn. No clear: the frame's copy
        // covers the whole face.
        if (video)
        {
            // The pushes and pops are paired per face and undone in reverse order.
            video->PushRenderTarget(surface, 0);
            if (depth) video->PushDepthStencil(depth, 0);
        }
        DrawFace(face, payload, centre, owner, world);
        if (video)
        {
            if (depth) video->PopDepthStencil();
            video->PopRenderTarget();
        }
    }
    lighting.PopViewSettings();
    if (depth) video->ReleaseBuffer(depth);
    // After the loop the target is reset to null.
    if (video) video->SetRenderTarget(nullptr, 0);
}

void krNewReflection::DrawFace(int32_t face, const krRenderContext& payload, const krVertex& centre,
                               int32_t owner, krWorldScene* world)
{
    const krTextureSize size = cube_.Get()->GetSize();
    // A quarter turn in radians on a square viewport, so each face covers exactly its side of the
    // cube.
    camera_.SetFov(1.5707964f);
    const int32_t viewport[4] = {0, 0, int32_t(size.Width), int32_t(size.Height)};
    camera_.SetViewport(viewport);
    camera_.SetNearClip(1.0f);
    // Borrowed from the main view's camera, which is why OnRender refuses views without one.
    camera_.SetFarClip(payload.camera->farClip);
    camera_.position = centre;
    camera_.orientation = FaceOrientation(face);
    // Updated after every setting is made; the camera is set up even when there is no world to
    // draw.
    camera_.Update();
    if (!world) return;
    // The instance buffer is filled from this query and released once all the passes have run.
    world->QueryView(&camera_, krWorldScene::kQueryPair, 0, &viewSet_);
    krWorldRender* worldRender = world->GetWorldRender();
    if (worldRender) worldRender->FillInstanceBuffer(&viewSet_.grid);
    for (int32_t pass = kFirstPass; pass <= kLastPass; ++pass)
    {
        krRenderContext view{};
        view.camera = &camera_;
        view.pass = pass;
        // One bit per pass, for example pass 3 gives 8; the style stays 0.
        view.passBit = 1u << uint32_t(pass);
        view.viewOwnerId = owner;
        world->RenderVisibleSet(view, &viewSet_);
    }
    if (worldRender) worldRender->ReleaseInstanceBuffer(&viewSet_.grid);
}
