/*
 * Reads character definitions from XML into a krCharacterReading: ragdoll bones and joints, joint
 * kinds and axis settings, force and contact values, and the camera. ReadCharacterFile parses one
 * file and keeps it on the chain of open files while ReadCharacterElement dispatches each start
 * tag. LocalFile and File elements recurse back into ReadCharacterFile through Include, limited by
 * depth, by the number of files read and by the chain, which stops a file from including itself.
 * Joint settings go to the last joint added, and Angle and Limit go to the axis of the latest
 * Hinge element. Hexadecimal values count as zero.
 */
#include "game/characters/krCharacterDefinition.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"
#include "engine/mesh/krSkeleton.h"
#include "game/cardata/krCarAttributes.h"
#include "game/cardata/krCarCameraAttributes.h"
#include "platform/os/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
using krCarXml::Attributes;

int32_t& JointAxisOfProcess()
{
    // One axis index for the whole process. SetHinge writes it and SetAxisLimits reads it, so an
    // Angle or Limit with no Hinge before it uses whatever an earlier read left, unless
    // ResetCurrentJointAxis ran.
    static int32_t axis = 0;
    return axis;
}

// Hexadecimal numbers are outside the format; the C library would read them.
bool IsHexNumber(const char* value)
{
    // Skips the leading whitespace and the one sign that the C parsers accept before the prefix.
    // For example, "  -0X10" counts as hexadecimal, while a lone "0" does not, because its second
    // character is the terminator.
    while (*value == ' ' || (*value >= '\t' && *value <= '\r'))
        ++value;
    if (*value == '+' || *value == '-') ++value;
    return value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
}

float DefinitionFloat(const char* value)
{
    return IsHexNumber(value) ? 0.0f : krCarXml::ToFloat(value);
}

int32_t DefinitionInt(const char* value)
{
    return krCarXml::ToInt(value);
}

// Degrees in single precision, as the camera's angles are read.
float DefinitionDegrees(const char* value)
{
    // 0.017453292 is π/180 in single precision, so 90 gives about 1.5708.
    return DefinitionFloat(value) * 0.017453292f;
}

// Camera speeds: the text's double divided by 0.36 in single precision,
// widened, then narrowed once.
float DefinitionCameraSpeed(const char* value)
{
    // For example, "36" is divided in double precision by the float 0.36, giving close to 100, and
    // is then narrowed. Text that is not finite, or a result too large for a float, gives 0.
    if (IsHexNumber(value)) return 0.0f;
    const double number = os::ParseDouble(value);
    if (!std::isfinite(number)) return 0.0f;
    const float speed = float(number / double(0.36f));
    return std::isfinite(speed) ? speed : 0.0f;
}

krRagdollJoint* LastJoint(krCharacterReading& reading)
{
    // Null before the first Joint element, so joint settings that come earlier are dropped.
    return reading.definition.joints.empty() ? nullptr : &reading.definition.joints.back();
}

int32_t FindRagdollBone(const krCharacterDefinition& definition, const char* value)
{
    const krString name = krString::FromUtf8(value);
    // Returns the index of the first ragdoll bone whose skeleton bone has this name, or -1. Bones
    // that were not found in the skeleton never match.
    for (size_t i = 0; i < definition.bones.size(); ++i)
    {
        const krBone* bone = definition.bones[i].bone;
        if (bone && bone->name.Equals(name)) return int32_t(i);
    }
    return -1;
}

// Each refused file is reported once, however often the walk comes back to it.
void Refuse(krCharacterReading& reading, const krString& path, const krString& line)
{
    // A linear search over the paths already refused.
    for (const krString& refused : reading.refused)
        if (refused.Equals(path)) return;
    reading.refused.push_back(path);
    krConsoleHub::Printf("%ls", line);
}

void Include(krCharacterReading& reading, const krString& path)
{
    // Depth is the number of files open in the chain, so an include made at the limit is not read.
    if (int32_t(reading.chain.size()) >= kMaxCharacterIncludeDepth)
    {
        krConsoleHub::Printf("Character include %ls is nested too deep", path);
        return;
    }
    // A path that is still open would recurse forever, so it is refused, and the console line is
    // printed only once per path.
    for (const krString& open : reading.chain)
        if (open.Equals(path))
            return Refuse(reading, path, krString::Format(u"Character include %ls includes itself", path));
    ReadCharacterFile(reading, path);
}

// A file may name any number of includes past the depth or past the files
// read: after the first one too deep is named, they are only counted, without
// a path or a line each, and said when the reading ends.
bool CountedPastBounds(krCharacterReading& reading)
{
    // At the depth limit, the first include returns false so that Include prints its own line.
    // Later ones only count. For example, three too-deep includes leave includesTooDeep at 3: one
    // line from Include, then "2 more" from SayCountedIncludes. Past the file bound, includes are
    // counted and never reach Include.
    if (int32_t(reading.chain.size()) >= kMaxCharacterIncludeDepth) return reading.includesTooDeep++ > 0;
    const bool past = reading.filesRead >= kMaxCharacterFilesRead;
    if (past) ++reading.includesPastFileBound;
    return past;
}

void IncludeNamed(krCharacterReading& reading, const char16_t* folder, const char* name)
{
    if (CountedPastBounds(reading)) return;
    // The path is the folder and the name joined by a backslash.
    Include(reading, krString::Format(u"%ls\\%ls", folder, krString::FromUtf8(name)));
}

void SayCountedIncludes(const krCharacterReading& reading, const krString& path)
{
    // Called only when the outermost file ends, so each count is reported once per reading.
    if (reading.includesTooDeep > 1)
        krConsoleHub::Printf("Character %ls: %d more includes are nested too deep", path,
                             reading.includesTooDeep - 1);
    if (reading.includesPastFileBound > 0)
        krConsoleHub::Printf("Character %ls: %d includes are past the %d files a definition may read", path,
                             reading.includesPastFileBound, kMaxCharacterFilesRead);
}

void AddBone(krCharacterReading& reading, Attributes attributes)
{
    krCharacterDefinition& definition = reading.definition;
    // Bones past kMaxRagdollBones are dropped, with one console line per reading.
    if (definition.bones.size() >= kMaxRagdollBones)
    {
        if (!reading.saidTooManyBones)
            krConsoleHub::Printf("Character has more than %d bones", int(kMaxRagdollBones));
        reading.saidTooManyBones = true;
        return;
    }
    krRagdollBone& bone = definition.bones.emplace_back();
    krString name;
    // Attributes come as name and value pairs ending at a null name, and a repeated name
    // overwrites the earlier one. With no skeleton, or a name it lacks, bone.bone stays null. The
    // entry still takes its slot, so joint indices follow the order of the Bone elements.
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "Name"))
        {
            name = krString::FromUtf8(attributes[1]);
            bone.bone = reading.skeleton ? reading.skeleton->FindBone(name) : nullptr;
        }
        else if (StrEqualNoCase(attributes[0], "Mass"))
            bone.mass = DefinitionFloat(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "AeroMult"))
            bone.aeroMult = DefinitionFloat(attributes[1]);
    }
    if (!bone.bone) krConsoleHub::Printf("Character bone %ls is not in the skeleton", name);
    // The physics refuses bodies without a positive mass.
    if (!(bone.mass > 0.0f))
    {
        krConsoleHub::Printf("Character bone %ls has no usable mass; %g is taken", name,
                             double(kDefaultRagdollMass));
        bone.mass = kDefaultRagdollMass;
    }
}

void AddJoint(krCharacterReading& reading, Attributes attributes)
{
    krCharacterDefinition& definition = reading.definition;
    // Joints past kMaxRagdollJoints are dropped, with one console line per reading.
    if (definition.joints.size() >= kMaxRagdollJoints)
    {
        if (!reading.saidTooManyJoints)
            krConsoleHub::Printf("Character has more than %d joints", int(kMaxRagdollJoints));
        reading.saidTooManyJoints = true;
        return;
    }
    // The settings after a refused joint go to the one before it, as they
    // would to the last joint of any file.
    krRagdollJoint& joint = definition.joints.emplace_back();
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "Body1"))
            joint.body1 = FindRagdollBone(definition, attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Body2"))
            joint.body2 = FindRagdollBone(definition, attributes[1]);
    }
    // A refused joint stays in the list, so later joint numbers still match element order.
    // IsUsable returns false for it.
    if (joint.body1 < 0 || joint.body2 < 0)
        krConsoleHub::Printf("Character joint %d misses a body and is left out",
                             int(definition.joints.size() - 1));
    else if (joint.body1 == joint.body2)
        krConsoleHub::Printf("Character joint %d joins a body to itself and is left out",
                             int(definition.joints.size() - 1));
}

void SetAxisIndex(krRagdollJoint& joint, size_t entry, const char* value)
{
    const int32_t index = DefinitionInt(value);
    // Only 0, 1 or 2 is stored. For example, 3 prints a line and leaves the entry as it was.
    if (index < 0 || index > 2)
    {
        krConsoleHub::Printf("Character joint axis %d is not 0, 1 or 2", index);
        return;
    }
    joint.axisIndex[entry] = index;
}

void AddJointKind(krCharacterReading& reading, int32_t kind, Attributes attributes)
{
    krRagdollJoint* joint = LastJoint(reading);
    if (!joint) return;
    // Kinds combine by OR, so one joint can carry several. A hinge's Axis and a universal's Axis0
    // set entry 0, and Axis1 sets entry 1. The other kinds read no attributes.
    joint->kinds |= kind;
    for (; attributes[0]; attributes += 2)
    {
        const bool hinge = kind == krRagdollHinge && StrEqualNoCase(attributes[0], "Axis");
        if (hinge || (kind == krRagdollUniversal && StrEqualNoCase(attributes[0], "Axis0")))
            SetAxisIndex(*joint, 0, attributes[1]);
        else if (kind == krRagdollUniversal && StrEqualNoCase(attributes[0], "Axis1"))
            SetAxisIndex(*joint, 1, attributes[1]);
    }
}

void SetHinge(krCharacterReading& reading, int32_t axis, Attributes attributes)
{
    krRagdollJoint* joint = LastJoint(reading);
    if (!joint) return;
    // Hinge1 to Hinge3 select axes 0 to 2. The choice is kept for the Angle and Limit elements
    // that follow.
    JointAxisOfProcess() = axis;
    krRagdollJointAxis& settings = joint->axes[size_t(axis)];
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "CFM"))
            settings.cfm = DefinitionFloat(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Friction"))
            settings.friction = DefinitionFloat(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Bounciness"))
            settings.bounce = DefinitionFloat(attributes[1]);
    }
}

void SetAxisLimits(krCharacterReading& reading, bool angle, Attributes attributes)
{
    krRagdollJoint* joint = LastJoint(reading);
    if (!joint) return;
    // Angle sets the stops in radians converted from degrees, and Limit sets the stop CFM and ERP,
    // both on the axis of the latest Hinge element.
    krRagdollJointAxis& settings = joint->axes[size_t(JointAxisOfProcess())];
    for (; attributes[0]; attributes += 2)
    {
        if (angle && StrEqualNoCase(attributes[0], "Min"))
            settings.loStop = DefinitionDegrees(attributes[1]);
        else if (angle && StrEqualNoCase(attributes[0], "Max"))
            settings.hiStop = DefinitionDegrees(attributes[1]);
        else if (!angle && StrEqualNoCase(attributes[0], "CFM"))
            settings.stopCfm = DefinitionFloat(attributes[1]);
        else if (!angle && StrEqualNoCase(attributes[0], "ERP"))
            settings.stopErp = DefinitionFloat(attributes[1]);
    }
}

// The attributes of one element and the fields they set.
struct krCharacterField
{
    const char* element;
    const char* attribute;
    float krCharacterDefinition::*field;
};

// Several rows share an element, and each attribute is checked against every row. ExtraForce also
// has two attributes that SetFields handles by hand.
constexpr krCharacterField kCharacterFields[] = {
    {"CarVelocity", "Scale", &krCharacterDefinition::carVelocityScale},
    {"CollisionTime", "World", &krCharacterDefinition::worldCollisionTime},
    {"CollisionTime", "Car", &krCharacterDefinition::carCollisionTime},
    {"Contact", "Friction", &krCharacterDefinition::contactFriction},
    {"Contact", "ERP", &krCharacterDefinition::contactErp},
    {"Contact", "CFM", &krCharacterDefinition::contactCfm},
    {"Contact", "Bounciness", &krCharacterDefinition::contactBounce},
    {"ExtraForce", "Default", &krCharacterDefinition::extraForce},
    {"ExtraForce", "AeroMult", &krCharacterDefinition::aeroMult},
    {"ExtraForce", "AngluarFriction", &krCharacterDefinition::angularFriction},
};

// False when no row names the element.
bool SetFields(krCharacterDefinition& definition, const char* name, Attributes attributes)
{
    // The first pass decides whether the element is known, so an unknown element returns false
    // without reading its attributes.
    bool known = false;
    for (const krCharacterField& row : kCharacterFields)
        known = known || StrEqualNoCase(name, row.element);
    if (!known) return false;
    for (; attributes[0]; attributes += 2)
    {
        for (const krCharacterField& row : kCharacterFields)
            if (StrEqualNoCase(name, row.element) && StrEqualNoCase(attributes[0], row.attribute))
                definition.*row.field = DefinitionFloat(attributes[1]);
        if (!StrEqualNoCase(name, "ExtraForce")) continue;
        // SteerForceTimer is tripled in double precision and then narrowed, so 2 gives 6. Count is
        // read as an integer.
        if (StrEqualNoCase(attributes[0], "SteerForceTimer"))
            definition.steerForceTimer = float(double(DefinitionFloat(attributes[1])) * 3.0);
        else if (StrEqualNoCase(attributes[0], "Count"))
            definition.extraLaunchCount = DefinitionInt(attributes[1]);
    }
    return true;
}

void SetCamera(krCamMode& camera, Attributes attributes)
{
    // The shared camera attributes apply first. Vel0 and Vel1 are then read again with the speed
    // conversion, replacing whatever the first pass gave them.
    ApplyCameraAttributes(camera, attributes, true);
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "Vel0"))
            camera.Vel0 = DefinitionCameraSpeed(attributes[1]);
        else if (StrEqualNoCase(attributes[0], "Vel1"))
            camera.Vel1 = DefinitionCameraSpeed(attributes[1]);
    }
}

// The element's attributes with hexadecimal values read as "0", so that
// every conversion below sees only decimal numbers.
std::vector<const char*> DecimalAttributes(Attributes attributes)
{
    // Holds pointers into the caller's attributes plus string literals, so it is valid only while
    // those attributes are. The null pushed last keeps the terminator that the pair loops stop at.
    std::vector<const char*> list;
    for (; attributes[0]; attributes += 2)
    {
        list.push_back(attributes[0]);
        list.push_back(IsHexNumber(attributes[1]) ? "0" : attributes[1]);
    }
    list.push_back(nullptr);
    return list;
}
} // namespace

bool krRagdollJoint::IsUsable(const std::vector<krRagdollBone>& bones) const
{
    // Both indices must differ, lie within bones and refer to bones found in the skeleton.
    if (body1 < 0 || body2 < 0 || body1 == body2) return false;
    if (size_t(body1) >= bones.size() || size_t(body2) >= bones.size()) return false;
    return bones[size_t(body1)].bone && bones[size_t(body2)].bone;
}

int32_t CurrentJointAxis()
{
    return JointAxisOfProcess();
}

void ResetCurrentJointAxis()
{
    // A fresh reading then starts on the axis of Hinge1.
    JointAxisOfProcess() = 0;
}

void ReadCharacterFile(krCharacterReading& reading, const krString& path)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // A negative size ends the read before it is counted or pushed on the chain.
    if (stream->GetSize() < 0) return;
    // The text is read whole, up to kMaxCharacterFileBytes. An empty result leads to the
    // reading-error line below.
    const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kMaxCharacterFileBytes);
    // Closed before parsing, so nested includes open their files with this one already closed.
    stream.reset();
    // Counted even when the text proves unreadable, so the file still counts toward
    // kMaxCharacterFilesRead.
    ++reading.filesRead;
    // Pushed before parsing, so an include that names this file finds it open and is refused.
    reading.chain.push_back(path);
    krXmlElementParser parser([&reading](const char* name, const char** attributes)
                              { ReadCharacterElement(reading, name, attributes); });
    if (!text || !parser.Parse(*text)) krConsoleHub::Printf("Character reading error in %ls", path);
    reading.chain.pop_back();
    // Only the outermost file reports the counted includes.
    if (reading.chain.empty()) SayCountedIncludes(reading, path);
}

void ReadCharacterElement(krCharacterReading& reading, const char* name, const char** attributes)
{
    // Every element passes through DecimalAttributes first, so each setter below, the camera's
    // included, sees "0" in place of a hexadecimal value.
    const std::vector<const char*> decimal = DecimalAttributes(attributes);
    Attributes list = const_cast<Attributes>(decimal.data());
    krCharacterDefinition& definition = reading.definition;
    // Element names compare without case. A name that no branch matches falls to SetFields, which
    // ignores it when no row names it. LaunchForce and LaunchVel set only the y component.
    if (StrEqualNoCase(name, "LocalFile"))
        krXml::ForEach(list, "Name",
                       [&](const char* value)
                       { IncludeNamed(reading, reading.characterFolder.CStr(), value); });
    else if (StrEqualNoCase(name, "File"))
        krXml::ForEach(list, "Name", [&](const char* value) { IncludeNamed(reading, u"Characters", value); });
    else if (StrEqualNoCase(name, "EffectPrefix"))
        krXml::ForEach(list, "Name",
                       [&](const char* value) { definition.effectPrefix = krString::FromUtf8(value); });
    else if (StrEqualNoCase(name, "Bone"))
        AddBone(reading, list);
    else if (StrEqualNoCase(name, "Joint"))
        AddJoint(reading, list);
    else if (StrEqualNoCase(name, "BallSocketJoint"))
        AddJointKind(reading, krRagdollBallSocket, list);
    else if (StrEqualNoCase(name, "HingeJoint"))
        AddJointKind(reading, krRagdollHinge, list);
    else if (StrEqualNoCase(name, "UniversalJoint"))
        AddJointKind(reading, krRagdollUniversal, list);
    else if (StrEqualNoCase(name, "AngularMotor"))
        AddJointKind(reading, krRagdollAngularMotor, list);
    else if (StrEqualNoCase(name, "Hinge1"))
        SetHinge(reading, 0, list);
    else if (StrEqualNoCase(name, "Hinge2"))
        SetHinge(reading, 1, list);
    else if (StrEqualNoCase(name, "Hinge3"))
        SetHinge(reading, 2, list);
    else if (StrEqualNoCase(name, "Angle"))
        SetAxisLimits(reading, true, list);
    else if (StrEqualNoCase(name, "Limit"))
        SetAxisLimits(reading, false, list);
    else if (StrEqualNoCase(name, "LaunchForce"))
        krXml::ForEach(list, "Default",
                       [&](const char* value) { definition.launchForce.y = DefinitionFloat(value); });
    else if (StrEqualNoCase(name, "LaunchVel"))
        krXml::ForEach(list, "Default",
                       [&](const char* value) { definition.launchVelocity.y = DefinitionFloat(value); });
    else if (StrEqualNoCase(name, "Camera"))
        SetCamera(reading.camera, list);
    else
        SetFields(definition, name, list);
}
