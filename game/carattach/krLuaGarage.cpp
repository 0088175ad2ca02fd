/*
 * Runs the scripts' showroom. Each Load checks that its paths lie inside the mounts before reading
 * anything, and LoadCar works out orbit targets from the size of the chassis model. Update
 * advances the character and, when camera control is on, eases the orbit towards those targets and
 * places the first player's camera. Render draws both models at the pose the target directory
 * reports. The animation is added to the character, so it must be removed from the character
 * before it is freed. UnloadAnimation does this, and both ReleaseModels and the destructor call it
 * before the character goes.
 */
#include "game/carattach/krLuaGarage.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/devices/input/krInput.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/krTargetDirectory.h"
#include "game/camera/krEntityCamera.h"
#include "game/carattach/krLuaGarageSkins.h"
#include "game/cardata/krCarDescription.h"
#include "game/characters/krCharacterScale.h"

#include <algorithm>
#include <cmath>

namespace krGarage
{

// The texture variants "_D1" to "_D3" of a car's damage models.
constexpr int32_t kCarDamageModels = 3;
// LoadCar forces this level of detail on every node of the chassis.
constexpr int32_t kCarModelLod = 2;
constexpr float kDefaultRotateSpeed = 1.0f;
// The first step of a newly played animation: one frame at 60 per second.
constexpr float kFirstAnimationStep = 0.016666668f;

// Key codes of the key-name table.
constexpr int32_t kLeftShift = 42;
constexpr int32_t kLeftControl = 29;
constexpr int32_t kLeftAlt = 56;
constexpr int32_t kPageUp = 201;
constexpr int32_t kPageDown = 209;

// Names from scripts open only files inside the mounts.
bool IsInsideMounts(const krString& path)
{
    if (IsNameInsideMounts(path)) return true;
    krConsoleHub::Printf("^1%ls names a file outside the data folders", path);
    return false;
}

// The full size of the mesh's box; 0 for a mesh without nodes.
krVertex Extents(const krMeshInterface& mesh)
{
    // A mesh with no nodes gives a zero size without asking for its bounds.
    if (mesh.GetSubMeshCount() == 0) return {};
    const krVertex half = mesh.GetBounds().halfExtents;
    // The half extents are doubled: (2, 1, 4) gives (4, 2, 8).
    return {half.x * 2.0f, half.y * 2.0f, half.z * 2.0f, 0.0f};
}

// Of the nodes named "Wheel...", the last one's bottom below its centre.
float WheelLift(krMesh& mesh)
{
    float lift = 0.0f;
    for (const krSubMesh& node : mesh.GetSubMeshes())
        if (node.name.StartsWithW(u"Wheel")) lift = node.boxHalfExtents.y - node.position.y;
    return lift;
}

float Variable(const krPropertyTable& settings, const char16_t* name, float fallback)
{
    const krProperty& variable = settings.Get(name);
    // An empty value gives the fallback without parsing. Otherwise GetFloat parses the value, with
    // the same fallback.
    return variable.GetValue().IsEmpty() ? fallback : variable.GetFloat(fallback);
}

krMatrix34 Translation(const krVertex& offset)
{
    krMatrix34 m = krMatrix34::Identity;
    // The offset goes into the fourth column of an identity matrix, so the matrix only moves
    // points.
    m.m[0][3] = offset.x;
    m.m[1][3] = offset.y;
    m.m[2][3] = offset.z;
    return m;
}

krMatrix34 Scale(float s)
{
    krMatrix34 m;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    return m;
}

// Degrees kept within [0, 360): a float growing for days would lose its step.
// An angle that is not a number (a bad rotation speed) starts again at 0.
float WrapDegrees(float angle)
{
    // Infinity also lands here, because fmod of it would give NaN.
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input: -30 gives -30, then 330. 725 gives 5.
    if (angle < 0.0f) angle += 360.0f;
    // A tiny negative angle rounds up to a whole turn.
    return angle < 360.0f ? angle : 0.0f;
}

// The orbit value a held key moves; only the first matching pair acts.
void ApplyKeys(krInput& input, krLuaGarage& garage)
{
    const auto upDown = [&input](float& value, int32_t decrease, int32_t increase)
    {
        // When both keys are held, the decrease key wins.
        if (input.IsDown(decrease))
            value -= krLuaGarage::kKeyStep;
        else if (input.IsDown(increase))
            value += krLuaGarage::kKeyStep;
    };
    // Shift is tested before Control, and Control before Alt. Shift with Up shrinks the radius,
    // and Control or Alt with Page Up lowers the camera or the look-at height.
    if (input.IsDown(kLeftShift))
        upDown(garage.orbitRadius, KRK_UP, KRK_DOWN);
    else if (input.IsDown(kLeftControl))
        upDown(garage.cameraHeight, kPageUp, kPageDown);
    else if (input.IsDown(kLeftAlt))
        upDown(garage.lookAtHeight, kPageUp, kPageDown);
}

} // namespace krGarage

void krLuaGarage::DeclareMessages(krMessageDeclarer<krLuaGarage>& messages)
{
    messages.Handle<krUpdate, &krLuaGarage::OnUpdate>();
    messages.Handle<krRender, &krLuaGarage::OnRender>();
}

krLuaGarage::krLuaGarage(krRunningGame& game) : game_(game) {}

// The order matters. The targets are released first, and the animation is removed while the
// character still exists to remove it from; only then are the character, the skins and the car
// freed.
krLuaGarage::~krLuaGarage()
{
    // Scripts may end it after its game (and its targets) went.
    if (krTargetDirectory* directory = krTargetDirectory::FromHandle(linkedDirectory_))
        directory->Unbind(linkedTargets, *this);
    UnloadAnimation();
    character.reset();
    skins.clear();
    carModel.reset();
}

void krLuaGarage::ReleaseModels()
{
    UnloadAnimation();
    UnloadCharacter();
    UnloadCar();
}

void krLuaGarage::LinkTargets(const krString& name)
{
    krTargetDirectory* directory = game_.GetTargetDirectory();
    if (!directory) return;
    linkedDirectory_ = directory->GetHandle();
    const std::vector<int32_t> ids = directory->Bind(name, *this);
    // An empty result keeps the previous linkedTarget.
    if (!ids.empty()) linkedTarget = ids.back();
    // An id is added only if it is not already in the list, so linking the same name twice never
    // records an id twice.
    for (const int32_t id : ids)
        if (std::find(linkedTargets.begin(), linkedTargets.end(), id) == linkedTargets.end())
            linkedTargets.push_back(id);
}

void krLuaGarage::LoadCar(const krString& car, int32_t skin)
{
    const krString skinList = krString::Format(u"Vehicles\\%ls\\Skins.xml", car);
    const krString modelPath = krString::Format(u"Vehicles\\%ls\\Chassis1.KRM", car);
    // A refused path stops the load before anything is read, so the previous car stays.
    if (!krGarage::IsInsideMounts(skinList) || !krGarage::IsInsideMounts(modelPath)) return;
    ReadGarageSkinList(skinList, skins);
    // A car without a skin list, or with none in it, shows the plain textures.
    if (skins.empty()) skins.emplace_back();

    const int32_t count = int32_t(skins.size());
    int32_t index = skin % count;
    // C++ keeps the sign in %, so with 3 skins a skin of -1 gives -1 and then 2, the last skin,
    // and a skin of 4 gives 1.
    if (index < 0) index += count;
    carModel = std::make_unique<krMesh>(modelPath, skins[size_t(index)], krGarage::kCarDamageModels);
    carModel->SetParent(game_.GetWorldParams());
    for (krSubMesh& node : carModel->GetSubMeshes())
        node.ForceLod(krGarage::kCarModelLod);
    HideBoostNodes(carModel.get());
    // The lift from WheelLift raises the chassis when it is drawn.
    carOffset = {0.0f, krGarage::WheelLift(*carModel), 0.0f, 0.0f};

    const krVertex extents = krGarage::Extents(*carModel);
    carWidth = std::max(extents.x, extents.z);
    carHeight = extents.y;
    if (krTargetDirectory* directory = game_.GetTargetDirectory())
        directory->FindPosition(krString::Format(u"Player%d", 1), orbitCentre);
    // For example, a width of 20 gives a radius of 52, and a height of 6 gives a look-at height of
    // 5.
    radiusTarget = float(double(carWidth) * 2.1 + 10.0);
    lookAtHeightTarget = float(double(carHeight) / 1.2);
    // This uses the current lookAtHeight, not the new target. For the first car, with lookAtHeight
    // still 0, the target is max(-30, 5) = 5.
    cameraHeightTarget = std::max(lookAtHeight - 30.0f, 5.0f);
}

void krLuaGarage::UnloadCar()
{
    carModel.reset();
}

void krLuaGarage::LoadCharacter(const krString& folder)
{
    const krString skeletonPath = krString::Format(u"%ls\\Body.KRSK", folder);
    const krString meshPath = krString::Format(u"%ls\\Body.KRM", folder);
    if (!krGarage::IsInsideMounts(skeletonPath) || !krGarage::IsInsideMounts(meshPath)) return;
    // The skeleton takes ownership of its mesh.
    auto mesh = std::make_unique<krMesh>(meshPath, krString(), 1);
    character = std::make_unique<krSkeleton>(skeletonPath, std::move(mesh));
    character->SetParent(game_.GetWorldParams());
}

void krLuaGarage::UnloadCharacter()
{
    character.reset();
}

void krLuaGarage::LoadAnimation(const krString& path)
{
    // The animation's reader puts ".KRA" in place of the name's extension.
    const krString fileName = krString::Format(u"%ls.KRA", path);
    if (!krGarage::IsInsideMounts(fileName)) return;
    // Any earlier animation is removed from the character before the new one is read.
    UnloadAnimation();
    animation = std::make_unique<krAnimation>(fileName, 1);
    // Without a character the animation stays loaded but unplayed. LoadCharacter never adds it to
    // a character loaded later.
    if (!character) return;
    character->AddAnimation(animation.get());
    character->Play(animation.get(), 0.0f, -1, 0.0f, 1.0f);
    character->SetRootMotionFlag(false);
    // The character is advanced one frame straight away rather than waiting for the next Update.
    character->Update(krGarage::kFirstAnimationStep);
}

void krLuaGarage::UnloadAnimation()
{
    // The character must never pose with an animation that is gone.
    if (character && animation) character->RemoveAnimation(animation.get());
    animation.reset();
}

void krLuaGarage::Update(const krUpdateData& step)
{
    if (character) character->Update(step.stepTime);
    // The step reaches MoveCamera only while a script has camera control on.
    if (cameraControl) MoveCamera(step.stepTime);
}

void krLuaGarage::MoveCamera(float step)
{
    krCamera* camera = game_.GetPlayerCamera(0);
    if (!camera) return;
    if (krInput* input = game_.GetEngine().GetInput()) krGarage::ApplyKeys(*input, *this);

    // The step sets how much of the remaining gap is closed. A step of 0.25 closes a quarter of
    // it, a step of 1 or more jumps straight to the target, and a negative step changes nothing.
    const float ease = step < 0.0f ? 0.0f : std::min(step, 1.0f);
    orbitRadius += (radiusTarget - orbitRadius) * ease;
    lookAtHeight += (lookAtHeightTarget - lookAtHeight) * ease;
    cameraHeight += (cameraHeightTarget - cameraHeight) * ease;
    lookAt = {orbitCentre.x, orbitCentre.y + lookAtHeight, orbitCentre.z, 0.0f};

    // The angle grows by the settings variable times the step; when the variable is empty, it
    // grows by 1 times the step.
    orbitAngle =
        krGarage::WrapDegrees(orbitAngle + krGarage::Variable(game_.GetSettings(), u"GarageCamRotateSpeed",
                                                              krGarage::kDefaultRotateSpeed) *
                                               step);
    const float radians = orbitAngle * (3.1415927f / 180.0f);
    const double cosine = std::cos(double(radians));
    const double sine = std::sin(double(radians));
    // The camera circles in the horizontal plane at cameraHeight above the look-at point. At 0
    // degrees it sits radius away along +x, and at 90 degrees radius away along +z.
    cameraPosition = {float(lookAt.x + cosine * orbitRadius), lookAt.y + cameraHeight,
                      float(lookAt.z + sine * orbitRadius), 0.0f};
    camera->position = cameraPosition;
    camera->SetFov(kCameraFov);

    const krVertex towards = cameraPosition - lookAt;
    const float length = towards.Length();
    // The fallback direction keeps the later orientation maths away from a zero vector.
    viewDirection = length > 0.0f ? towards * (1.0f / length) : krVertex{0.0f, 0.0f, -1.0f, 0.0f};
    viewDirection.w = 0.0f;
    krQuaternion q;
    q.FromMatrix(OrientationFromDirectionUp(viewDirection, {0.0f, 1.0f, 0.0f, 0.0f}));
    // Negating x, y and z gives the conjugate, which for a unit quaternion is the inverse of the
    // rotation that faces along viewDirection.
    camera->orientation = {-q.x, -q.y, -q.z, q.w};
}

void krLuaGarage::Render(const krRenderContext& pass)
{
    krVertex position;
    krQuaternion orientation;
    const krTargetDirectory* directory = game_.GetTargetDirectory();
    // With no directory, or no target currently forwarding a pose, nothing is drawn.
    if (!directory || !directory->GetCurrentPose(position, orientation)) return;
    const krMatrix34 place = krMatrix34::FromRotation(orientation.ToMatrix(), position);
    // The chassis is moved by carOffset inside the target's frame before that frame is applied.
    if (carModel) carModel->DrawOne(place * krGarage::Translation(carOffset), pass.pass, pass.style);
    if (!character) return;
    // Read every frame, as the variable may change: a refused scale is not
    // told each time.
    const float scale = CharacterScaleFor(game_.GetSettings(), false, false);
    float lift = 0.0f;
    // The lift is the full height of the mesh's box minus the root bone's head height. The
    // translation comes last in the product, so it is applied first and is scaled with the
    // character.
    if (const krMeshInterface* mesh = character->GetMesh()) lift = krGarage::Extents(*mesh).y;
    if (const krBone* root = character->GetRootBone()) lift -= root->head.y;
    character->Draw(place * krGarage::Scale(scale) * krGarage::Translation({0.0f, lift, 0.0f, 0.0f}),
                    pass.pass, pass.style);
}

void krLuaGarage::OnUpdate(const krUpdateData& step)
{
    // This handler and OnRender only forward, so the message path and direct script calls run the
    // same code.
    Update(step);
}

void krLuaGarage::OnRender(const krRenderContext& pass)
{
    Render(pass);
}
