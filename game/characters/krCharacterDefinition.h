#pragma once
// A character's ragdoll definition: the flat XML file of the level (or
// "Characters\Default.XML") that names the skeleton bones that become bodies,
// the joints between them, the launch and contact values and the camera that
// follows the thrown character. Only start tags count, in document order;
// names compare without case; "LocalFile" and "File" read further files into
// the same definition at once.
//
// Reading is bounded: a file larger than kMaxCharacterFileBytes is refused,
// includes nest at most kMaxCharacterIncludeDepth deep and never reopen a
// file of the chain that includes them, one reading reads at most
// kMaxCharacterFilesRead files in all (includes that fan out would otherwise
// read exponentially many), and no more than kMaxRagdollBones bones or
// kMaxRagdollJoints joints are kept; each refusal says so, once for each file
// refused, except the includes too deep after the first and those past the
// files read: one line each for the reading gives their count. Numbers that
// are not finite decimal numbers read 0. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/camera/krCameraMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class krSkeleton;
struct krBone;

inline constexpr int32_t kMaxCharacterFileBytes = 4 << 20;
inline constexpr int32_t kMaxCharacterIncludeDepth = 8;
inline constexpr int32_t kMaxCharacterFilesRead = 64;
inline constexpr size_t kMaxRagdollBones = 256;
inline constexpr size_t kMaxRagdollJoints = 256;
// What a bone without a usable mass weighs.
inline constexpr float kDefaultRagdollMass = 1.0f;

// One body of the ragdoll; the body and its box exist only while the
// character flies.
struct krRagdollBone
{
    // The skeleton's bone of the element's name; null when there is none,
    // and such a bone never gets a body.
    krBone* bone = nullptr;
    float mass = 0.0f;
    float aeroMult = 0.0f;
    std::unique_ptr<krBoxGeometry> geometry;
    std::unique_ptr<krBody> body;
};

struct krRagdollJointAxis
{
    float cfm = 0.0f;
    float loStop = 0.0f;
    float hiStop = 0.0f;
    float stopCfm = 0.0f;
    float stopErp = 0.0f;
    // The motor runs at velocity 0, so its force is the joint's friction.
    float friction = 0.0f;
    float bounce = 0.0f;
};

enum krRagdollJointKind : int32_t
{
    krRagdollBallSocket = 1,
    krRagdollHinge = 2,
    krRagdollUniversal = 4,
    krRagdollAngularMotor = 8,
};

struct krRagdollJoint
{
    // Indices into the definition's bones; -1 when no earlier bone matched.
    int32_t body1 = -1;
    int32_t body2 = -1;
    std::array<krRagdollJointAxis, 3> axes{};
    std::unique_ptr<krBallJoint> ballJoint;
    std::unique_ptr<krHingeJoint> hingeJoint;
    std::unique_ptr<krUniversalJoint> universalJoint;
    std::unique_ptr<krAngularMotorJoint> motorJoint;
    int32_t kinds = 0;
    // Which axis of the joint's frame each joint axis follows, 0 to 2.
    std::array<int32_t, 3> axisIndex{0, 1, 2};

    // Both sides name different bones that have skeleton bones.
    bool IsUsable(const std::vector<krRagdollBone>& bones) const;
};

struct krCharacterDefinition
{
    krString effectPrefix;
    krVertex launchForce;
    krVertex launchVelocity;
    float carVelocityScale = 1.0f;
    float worldCollisionTime = 0.25f;
    float carCollisionTime = 0.5f;
    float contactFriction = 0.0f;
    float contactErp = 0.0f;
    float contactCfm = 0.0f;
    float contactBounce = 0.0f;
    float extraForce = 0.0f;
    float steerForceTimer = 2.0f;
    int32_t extraLaunchCount = 1;
    float aeroMult = 1.0f;
    float angularFriction = 0.5f;
    std::vector<krRagdollBone> bones;
    std::vector<krRagdollJoint> joints;
};

// One reading of a definition with its includes.
struct krCharacterReading
{
    krCharacterDefinition& definition;
    // The camera record the "Camera" elements change.
    krCamMode& camera;
    // Null: no bone is found.
    krSkeleton* skeleton = nullptr;
    // What "LocalFile" names are relative to.
    krString characterFolder;
    // The files being read, the outermost first.
    std::vector<krString> chain;
    // Files read so far, the first included, the includes refused by name,
    // and those too deep or past the bound on files read, which are counted.
    int32_t filesRead = 0;
    std::vector<krString> refused{};
    int32_t includesTooDeep = 0;
    int32_t includesPastFileBound = 0;
    bool saidTooManyBones = false;
    bool saidTooManyJoints = false;
};

// Reads one file into the reading; a file no mount has is skipped silently.
// A file that is too large or not well-formed says "Character reading error
// in <path>"; what its elements did before the fault stays.
void ReadCharacterFile(krCharacterReading& reading, const krString& path);
// The start-tag handler.
void ReadCharacterElement(krCharacterReading& reading, const char* name, const char** attributes);

// The joint axis that "Angle" and "Limit" act on, shared by every reading in
// the process and changed only by "Hinge1" to "Hinge3".
int32_t CurrentJointAxis();
// Back to 0, for tests that must not depend on each other's order.
void ResetCurrentJointAxis();
