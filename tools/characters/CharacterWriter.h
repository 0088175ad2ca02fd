#pragma once
// The files of a driver's character as the tests, the fuzz seeds and the
// demo's charwrite write them: a skeleton of three boxed bones over a boxless
// root, with the ankles the pedals move, through the skeleton writer; a body
// mesh; a fly animation; camera files through the game's own writer; and the
// smallest definition that reaches every launch path. Header-only.
#include "game/camera/krCameraSettingsFile.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"
#include "tools/skeleton/SkeletonFixtures.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace characterfile
{

inline skeleton::Bone Bone(const char* name, int32_t index, float from, float to, krVertex box)
{
    skeleton::Bone bone;
    bone.name = name;
    bone.index = index;
    bone.head = {0.0f, from, 0.0f, 0.0f};
    bone.tail = {0.0f, to, 0.0f, 0.0f};
    bone.upPoint = {0.0f, from, 1.0f, 0.0f};
    bone.boxHalfSize = box;
    return bone;
}

// Root → Pelvis → {Spine → Head, LeftAnkle, RightAnkle}; the root and the
// ankles have no box.
inline skeleton::SkeletonLayout RagdollSkeleton()
{
    skeleton::Bone root = Bone("Root", 0, 0.0f, 0.5f, {});
    skeleton::Bone pelvis = Bone("Pelvis", 1, 1.0f, 1.2f, {0.2f, 0.1f, 0.15f, 0.0f});
    skeleton::Bone spine = Bone("Spine", 2, 1.2f, 1.6f, {0.2f, 0.5f, 0.1f, 0.0f});
    spine.children.push_back(Bone("Head", 3, 1.6f, 1.85f, {0.1f, 0.12f, 0.1f, 0.0f}));
    pelvis.children.push_back(spine);
    pelvis.children.push_back(Bone("LeftAnkle", 4, 0.5f, 0.1f, {}));
    pelvis.children.push_back(Bone("RightAnkle", 5, 0.5f, 0.1f, {}));
    root.children.push_back(pelvis);
    skeleton::SkeletonLayout layout;
    layout.bones.push_back(root);
    return layout;
}

inline std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

inline std::string SkeletonFile()
{
    return Bytes(skeleton::WriteSkeleton(RagdollSkeleton()));
}

inline std::string FlyFile()
{
    return Bytes(skeleton::WriteAnimation(skeleton::SwingAnimation(RagdollSkeleton(), 2, true, 0.5f)));
}

// How the body is drawn: the line shader, or a lit material with its texture.
struct BodyLook
{
    std::string shader = "Shaders\\Utils\\krLine.KRS";
    std::string texture;
};

// The demo's driver: lit by the deferred renderer's world material, as the
// demo's data build writes it with charwrite.
inline BodyLook DemoBodyLook()
{
    return {"Shaders\\krDeferredWorld.KRS", "Stone.KRT"};
}

// A body of one box round the skeleton.
inline std::string MeshFile(const BodyLook& look = {})
{
    const std::vector<meshfile::Piece> pieces = {
        {"Body", {0.0f, 1.0f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.2f, 0.0f}}};
    return Bytes(meshfile::WriteMesh(meshfile::PiecesMesh(pieces, look.shader, look.texture)));
}

// A camera file whose record sits at offset (x, 0, 0, 0).
inline std::string CameraFile(float x)
{
    MemoryFileSystem files;
    krCamMode record;
    record.offset = {x, 0.0f, 0.0f, 0.0f};
    WriteCameraSettingsFile(krString(u"1.CAM"), record);
    return files.Get(u"1.CAM");
}

inline constexpr const char* kMinimalDefinition = R"(<Character>
  <EffectPrefix Name="T"/>
  <Bone Name="Pelvis" Mass="10" AeroMult="1"/> <Bone Name="Spine" Mass="8" AeroMult="1"/> <Bone Name="Head" Mass="4"/>
  <Joint Body1="Pelvis" Body2="Spine"/> <BallSocketJoint/> <AngularMotor/>
    <Hinge1 CFM="0.01" Friction="5"/> <Angle Min="-45" Max="45"/> <Limit CFM="0.001" ERP="0.8"/>
  <Joint Body1="Spine" Body2="Head"/> <HingeJoint Axis="0"/> <Hinge1 Friction="2"/> <Angle Min="-30" Max="30"/>
  <LaunchForce Default="1000"/> <LaunchVel Default="500"/> <CarVelocity Scale="1"/>
  <CollisionTime World="0.25" Car="0.5"/> <Contact Friction="1" ERP="0.2" CFM="0.001" Bounciness="0.1"/>
  <ExtraForce Default="600" SteerForceTimer="1.5" Count="3" AeroMult="1" AngluarFriction="0.5"/>
  <Camera FOV0="60" FOV1="90" Vel0="36" WorldLerp0="0.5" EntityVisible="0"/>
</Character>)";

// The files charwrite puts in a character's folder: the body, its skeleton,
// and the flight, hit, seat and pick-up animations.
inline std::vector<std::pair<std::string, std::string>> FolderFiles(const BodyLook& look = {})
{
    const std::string animation = FlyFile();
    return {{"Body.KRSK", SkeletonFile()}, {"Body.KRM", MeshFile(look)}, {"Fly.KRA", animation},
            {"Hit.KRA", animation},        {"Sit.KRA", animation},       {"Boost.KRA", animation},
            {"Pickup0.KRA", animation}};
}

// The name of the index-th include (from 1) of a definition read for the
// folder "Characters\Player01": odd ones beside the definition, named by
// "File", even ones in the character's folder, named by "LocalFile".
inline std::u16string IncludePath(size_t index)
{
    const std::string number = std::to_string(index);
    return (index % 2 ? u"Characters\\Inc" : u"Characters\\Player01\\Inc") +
           std::u16string(number.begin(), number.end()) + u".xml";
}

// A definition (first) and its includes (IncludePath's, in turn) that fan
// out: the definition and each of the two files of a level hold a bone and
// include both files of the next level, for the number of levels given.
inline std::vector<std::string> FanOutDefinition(size_t levels)
{
    std::vector<std::string> files;
    for (size_t level = 0; level <= levels; ++level)
    {
        std::string text = R"(<d><Bone Name="Head" Mass="1"/>)";
        if (level < levels)
            text += "<File Name=\"Inc" + std::to_string(2 * level + 1) + ".xml\"/><LocalFile Name=\"Inc" +
                    std::to_string(2 * level + 2) + ".xml\"/>";
        text += "</d>";
        files.insert(files.end(), level == 0 ? 1 : 2, text);
    }
    return files;
}

// The element that includes IncludePath(index) from a definition read for
// "Characters\Player01".
inline std::string IncludeElement(size_t index)
{
    return (index % 2 ? "<File Name=\"Inc" : "<LocalFile Name=\"Inc") + std::to_string(index) + ".xml\"/>";
}

// Elements that name as many files again, none of which exists.
inline std::string FurtherIncludes(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "<File Name=\"More" + std::to_string(i) + ".xml\"/>";
    return text;
}

// A definition (first) that includes as many files (IncludePath's, in turn,
// each holding a bone) and then names further files, which no reading with a
// bound on its files reaches.
inline std::vector<std::string> IncludeFloodDefinition(size_t includes, size_t furtherNames)
{
    std::vector<std::string> files{"<d>"};
    for (size_t i = 1; i <= includes; ++i)
    {
        files[0] += IncludeElement(i);
        files.push_back(R"(<i><Bone Name="Head" Mass="1"/></i>)");
    }
    files[0] += FurtherIncludes(furtherNames) + "</d>";
    return files;
}

// A definition (first) and a chain of includes below it, each holding a bone
// and including the next; the deepest names further files, which no reading
// with a bound on its depth reaches.
inline std::vector<std::string> NestedFloodDefinition(size_t depth, size_t furtherNames)
{
    std::vector<std::string> files{"<d>" + IncludeElement(1) + "</d>"};
    for (size_t i = 1; i <= depth; ++i)
        files.push_back(R"(<i><Bone Name="Head" Mass="1"/>)" +
                        (i < depth ? IncludeElement(i + 1) : FurtherIncludes(furtherNames)) + "</i>");
    return files;
}

// The character folder's body files and "Default.CAM", and the default
// definition, in the memory folder.
inline void WriteCharacter(MemoryFileSystem& files, const std::u16string& folder = u"Characters\\Player01")
{
    files.Put(folder + u"\\Body.KRSK", SkeletonFile());
    files.Put(folder + u"\\Body.KRM", MeshFile());
    files.Put(folder + u"\\Fly.KRA", FlyFile());
    files.Put(folder + u"\\Default.CAM", CameraFile(1.0f));
    files.Put(u"Characters\\Default.XML", kMinimalDefinition);
}

} // namespace characterfile
