// The character definition reader on fuzz-made definition and include files in
// a memory folder, then the driver built on it launched into a physics world:
// every bone keeps a usable mass, every joint axis index stays within the
// joint's frame, and what the launch places is finite.
#include "fuzz/game/characters/CharacterDefinitionInput.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzText.h"
#include "game/characters/krAnimatedDriver.h"
#include "tools/characters/CharacterWriter.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <cmath>

namespace
{
class FuzzDriverGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &owner.world; }

    mutable TestWorldOwner owner;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = characterfuzz::CutInput(fuzz::AsText(data, size));
    MemoryFileSystem files;
    characterfile::WriteCharacter(files);
    for (size_t i = 0; i < parts.size(); ++i)
        files.Put(characterfuzz::FileName(i), std::string(parts[i]));
    ResetCurrentJointAxis();

    FuzzDriverGame game;
    krAnimatedDriver driver(game, krString(u"Characters\\Player01"), nullptr, 0);
    FUZZ_CHECK(driver.definition.bones.size() <= kMaxRagdollBones);
    FUZZ_CHECK(driver.definition.joints.size() <= kMaxRagdollJoints);
    for (const krRagdollBone& bone : driver.definition.bones)
        FUZZ_CHECK(std::isfinite(bone.mass) && bone.mass > 0.0f);
    for (const krRagdollJoint& joint : driver.definition.joints)
        for (const int32_t axis : joint.axisIndex)
            FUZZ_CHECK(axis >= 0 && axis <= 2);

    driver.Launch(driver.GetSeatTransform());
    FUZZ_CHECK(driver.launched);
    for (const krRagdollBone& bone : driver.definition.bones)
    {
        FUZZ_CHECK((bone.body != nullptr) == (bone.bone != nullptr));
        if (!bone.body) continue;
        const krVertex at = bone.body->GetPosition();
        FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    }
    driver.Reset();
    return 0;
}
