#pragma once
// The real-time reflection: the world drawn into a 128-texel cube centred on
// the viewing player's car (or the camera), published as
// "RealtimeReflectionTex". Each face is drawn by the deferred renderer: a
// camera of its own looks along the face, the world collects what it sees,
// and render passes 1 to 20 go to the visible entities with the car named as
// the view's owner, so that the car leaves itself out. With
// "ReflectionQuality" non-zero the cube is redrawn at every main view, with 0
// once. Main thread.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krProperty.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "game/camera/krCamera.h"
#include "game/world/vis/krVisibleSet.h"

#include <cstdint>

class krGameLayer;
class krNewLighting;
class krRunningGame;
class krShaderParams;
class krWorldScene;

class krNewReflection : public krMessageReceiver, private krPropertyListener
{
    KR_CLASS(krNewReflection, krMessageReceiver)
public:
    static constexpr int32_t kCubeEdge = 128;
    static constexpr int32_t kFirstPass = 1;
    static constexpr int32_t kLastPass = 20;

    static void DeclareMessages(krMessageDeclarer<krNewReflection>& messages)
    {
        messages.Handle<krRender, &krNewReflection::OnRender>();
    }

    // The block is the world's and outlives this object; the cube comes from
    // the engine's video device (none without one).
    // Centred on the players of that game, in its world.
    krNewReflection(krRunningGame& game, krGameLayer* layer, krShaderParams* params);
    ~krNewReflection() override;

    // Draws the cube at a main view (pass 0, the default style) when due.
    virtual void OnRender(const krRenderContext& payload);

    // The camera orientation of a cube face (0 to 5), from its forward and up
    // axes, through the engine's approximate square root.
    static krQuaternion FaceOrientation(int32_t face);

    krTexture* GetCube() const { return cube_.Get(); }
    const krCamera& GetCamera() const { return camera_; }
    int32_t GetQuality() const { return quality_; }

private:
    // "ReflectionQuality" and "RefFSAA"; always lets the next listener hear.
    bool OnPropertyChanged(const krString& name, const krString& value) override;
    // The faces from "RefFaceMin" up to "RefFaceMax", inside the cube.
    void DrawCube(const krRenderContext& payload, const krVertex& centre, int32_t owner,
                  krNewLighting& lighting);
    void DrawFace(int32_t face, const krRenderContext& payload, const krVertex& centre, int32_t owner,
                  krWorldScene* world);

    krRunningGame& game_;
    // The table it listens to, which it leaves when it goes.
    krPropertyTable& settings_;
    krShaderParams* params_;
    krTextureRef cube_;
    krCamera camera_;
    krVisibleSet viewSet_;
    bool viewSetPrepared_ = false;
    int32_t reflectionStyle_ = 0;
    uint32_t textureId_ = 0;
    bool drawnOnce_ = false;
    int32_t quality_ = 0;
    int32_t fsaa_ = 0;
};
