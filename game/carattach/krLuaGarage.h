#pragma once
// The scripts' showroom of cars and drivers. A garage shows a car model with one
// of its skins and a driver character playing an animation at the mission's
// trigger targets of one name: they forward their update and draw to it, and
// it draws at the pose of the target forwarding. With camera control on it
// flies the first local player's camera around the car, eased towards an
// orbit that fits the car and adjustable with keys. It lives inside a script
// value (krLuaGarageScript.h) and belongs to no scene. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/krTargetAttachment.h"

#include <cstdint>
#include <memory>
#include <vector>

class krAnimation;
class krMesh;
class krRunningGame;
class krSkeleton;

class krLuaGarage : public krTargetAttachment
{
    KR_CLASS(krLuaGarage, krTargetAttachment)
public:
    static void DeclareMessages(krMessageDeclarer<krLuaGarage>& messages);

    // game: the game whose world lights the models, whose first player's
    // camera the garage flies and whose trigger targets it is shown at.
    explicit krLuaGarage(krRunningGame& game);
    // Lets go of every target that still forwards to it, when their game is
    // still there.
    ~krLuaGarage() override;
    krLuaGarage(const krLuaGarage&) = delete;
    krLuaGarage& operator=(const krLuaGarage&) = delete;

    // Every target of that name (any letter case) forwards to this garage from
    // now on, in place of whatever it forwarded to before.
    void LinkTargets(const krString& name);
    // The car's skin list, then its chassis model with skin number skin of the
    // list (counted from the end when negative, modulo its length), and the
    // orbit that fits the model around the target "Player1".
    void LoadCar(const krString& car, int32_t skin);
    void UnloadCar();
    // "<folder>\Body.KRSK" with the mesh "<folder>\Body.KRM".
    void LoadCharacter(const krString& folder);
    void UnloadCharacter();
    // "<path>.KRA", played on the character when there is one.
    void LoadAnimation(const krString& path);
    void UnloadAnimation();

    // Lets go of the car, the character and the animation.
    void ReleaseModels();

    virtual void Update(const krUpdateData& step);
    virtual void Render(const krRenderContext& pass);

    // Orbit values change by this much per update while their key is held.
    static constexpr float kKeyStep = 1.0f;
    // The field of view of the orbiting camera: 45 degrees.
    static constexpr float kCameraFov = 0.7853982f;

    std::unique_ptr<krMesh> carModel;
    // One texture addition per skin of the car's skin list; never empty once a
    // car has been asked for.
    std::vector<krString> skins;
    krVertex carOffset;
    std::unique_ptr<krSkeleton> character;
    std::unique_ptr<krAnimation> animation;
    // The last target linked, and every target linked, which the garage lets
    // go of when it ends.
    int32_t linkedTarget = 0;
    std::vector<int32_t> linkedTargets;
    bool cameraControl = false;
    krVertex orbitCentre;
    krVertex cameraPosition;
    krVertex lookAt;
    // Unit vector from the look-at point to the camera.
    krVertex viewDirection;
    // Degrees, within [0, 360).
    float orbitAngle = 0.0f;
    float orbitRadius = 70.0f;
    float lookAtHeight = 0.0f;
    float cameraHeight = 23.0f;
    // Before the first car they keep the orbit where it starts.
    float radiusTarget = 70.0f;
    float lookAtHeightTarget = 0.0f;
    float cameraHeightTarget = 23.0f;
    float carWidth = 0.0f;
    float carHeight = 0.0f;

private:
    void MoveCamera(float step);
    krRunningGame& game_;
    // The weak handle of the directory of the targets linked last.
    krHandle linkedDirectory_ = 0;
    void OnUpdate(const krUpdateData& step);
    void OnRender(const krRenderContext& pass);
};
