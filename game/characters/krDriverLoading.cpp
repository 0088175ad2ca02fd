// The loading of a driver's character from its folder.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krSkeleton.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/characters/krBoneFrames.h"

#include <cmath>

namespace
{
// Seat indices run from 0 to 3, and the seat index picks an entry of the car's SeatAnimations in
// Load.
constexpr int32_t kSeatCount = 4;

// Where the character's archive is while the body files load: at the front
// of the mounts, and exactly this one taken out again.
std::unique_ptr<krFastTableFS> MountCharacterArchive(const krString& folder)
{
    // For a folder "Ace" the archive looked for is "KRD\Ace.KRX".
    const krString archiveName = krString::Format(u"KRD\\%ls.KRX", folder);
    // A missing archive returns null, so the body files are then read from the mounts already in
    // place.
    if (!FileExists(archiveName)) return nullptr;
    std::unique_ptr<krFastTableFS> archive = krFastTableFS::Open(archiveName);
    // Only an archive that opened is mounted; a failed Open still returns null.
    if (archive) krFileSystem::MountFirst(archive.get());
    return archive;
}
} // namespace

// Takes the text between the first backslash and the last dot: "Levels\Town.lvl" gives "Town", and
// "A\B\C.x" gives "B\C".
krString LevelShortName(const krString& levelName)
{
    const std::u16string_view text = levelName.View();
    const size_t slash = text.find(u'\\');
    const size_t dot = text.rfind(u'.');
    // No backslash, no dot, or a dot before the backslash (as in "A.b\c") gives an empty name.
    if (slash == text.npos || dot == text.npos || dot <= slash) return krString();
    return krString(text.substr(slash + 1, dot - slash - 1));
}

// A trunk car reads "TrunkCharacterScale", any other car reads "CharacterScale". An absent or
// empty value falls back to the default without a message.
float CharacterScaleFor(const krPropertyTable& settings, bool trunk, bool report)
{
    const char16_t* name = trunk ? u"TrunkCharacterScale" : u"CharacterScale";
    const krProperty& variable = settings.Get(name);
    if (!variable.IsPresent() || variable.GetValue().IsEmpty()) return kDefaultCharacterScale;
    const float scale = variable.GetFloat(kDefaultCharacterScale);
    // NaN, infinity, zero, negative values and values above the maximum all fall back to the
    // default; report only decides whether that is printed.
    if (std::isfinite(scale) && scale > 0.0f && scale <= kMaxCharacterScale) return scale;
    if (report)
        krConsoleHub::Printf("%ls is not a usable scale (above 0, at most %g); %g is taken", krString(name),
                             double(kMaxCharacterScale), double(kDefaultCharacterScale));
    return kDefaultCharacterScale;
}

krAnimatedDriver::krAnimatedDriver(krRunningGame& game, const krString& folder, krNewCar* car, int32_t seat)
    : game(game), characterFolder(folder), carId(car ? car->GetEntityId() : 0), seatIndex(seat)
{
    // A seat out of range would index past SeatAnimations in Load, so it is set to 0 before Load
    // runs.
    if (seat < 0 || seat >= kSeatCount)
    {
        krConsoleHub::Printf("Character seat %d is not 0 to 3; seat 0 is taken", seat);
        seatIndex = 0;
    }
    playerIndex = seatIndex;
    DeclareDriverDeliveryRules();
    characterScale = CharacterScaleFor(game.GetSettings(), car && car->HasTrunk());
    // Load needs the seat index already fixed. The camera file and the definition come after it,
    // because the definition reading takes the skeleton built here.
    Load(car);
    const krString shortName = LevelShortName(game.GetMissionPath());
    // With folder "Ace" and level "Town" this is "Ace\Town.CAM", and "Ace\Default.CAM" when that
    // file does not exist.
    cameraFileName = krString::Format(u"%ls\\%ls.CAM", characterFolder, shortName);
    if (!FileExists(cameraFileName)) cameraFileName = krString::Format(u"%ls\\Default.CAM", characterFolder);
    ReadCameraSettingsFile(cameraSettings, cameraFileName, true);
    ReadDefinition(shortName);
    totalFlightTime = 0.0f;
}

void krAnimatedDriver::Load(const krNewCar* car)
{
    // A const local, so it is released when Load returns; every body and animation file below is
    // read while it is held.
    const std::unique_ptr<krFastTableFS> archive = MountCharacterArchive(characterFolder);
    auto mesh = std::make_unique<krMesh>(krString::Format(u"%ls\\Body.KRM", characterFolder));
    mesh->SetParent(game.GetWorldParams());
    skeleton =
        std::make_unique<krSkeleton>(krString::Format(u"%ls\\Body.KRSK", characterFolder), std::move(mesh));
    skeleton->SetRootMotionFlag(false);
    // FindBone can give null; a missing ankle leaves its frame untouched.
    leftAnkle = skeleton->FindBone(krString(u"LeftAnkle"));
    rightAnkle = skeleton->FindBone(krString(u"RightAnkle"));
    if (leftAnkle) leftAnkleFrame = BoneJointFrame(*leftAnkle);
    if (rightAnkle) rightAnkleFrame = BoneJointFrame(*rightAnkle);

    // Without a car or its settings, a default-constructed seat entry supplies the Sit and Boost
    // names.
    const krSeatAnimations seatFiles =
        car && car->Settings() ? car->Settings()->SeatAnimations[size_t(seatIndex)] : krSeatAnimations{};
    // The skeleton is given a raw pointer, while the returned unique_ptr, stored in a member,
    // keeps ownership.
    const auto load = [&](const krString& path)
    {
        auto animation = std::make_unique<krAnimation>(path, 1);
        skeleton->AddAnimation(animation.get());
        return animation;
    };
    // Sit and Boost come from the car's seat entry; the other animations use fixed names in the
    // folder.
    sitAnimation = load(krString::Format(u"%ls\\%ls", characterFolder, seatFiles.Sit));
    flyAnimation = load(krString::Format(u"%ls\\Fly.KRA", characterFolder));
    boostAnimation = load(krString::Format(u"%ls\\%ls", characterFolder, seatFiles.Boost));
    hitAnimation = load(krString::Format(u"%ls\\Hit.KRA", characterFolder));
    // Loads Pickup0.KRA up to Pickup(kPickupAnimations-1).KRA.
    for (int32_t i = 0; i < kPickupAnimations; ++i)
        pickupAnimations[size_t(i)] = load(krString::Format(u"%ls\\Pickup%d.KRA", characterFolder, i));
    // The archive goes here, before the camera file and the definition load.
}

void krAnimatedDriver::ReadDefinition(const krString& shortName)
{
    // The reading bundles the definition, the camera settings and the skeleton, so the character
    // file fills all three.
    krCharacterReading reading{definition, cameraSettings, skeleton.get(), characterFolder, {}};
    const krString path = krString::Format(u"Characters\\%ls.xml", shortName);
    if (FileExists(path))
    {
        ReadCharacterFile(reading, path);
        return;
    }
    // Default.XML serves every level without a definition of its own.
    if (game.IsFirstMissing(path)) krConsoleHub::Printf("%ls not found", path);
    ReadCharacterFile(reading, krString(u"Characters\\Default.XML"));
}
