// Any bytes as each of the ragdoll's four peer messages (launch, body states,
// steering, extra jump), from the host of a Steam game, to a seated and to a
// launched driver: the bodies stay finite, the steering stays within what
// keys give and the extra jumps never run below zero.
#include "fuzz/support/FuzzCheck.h"
#include "game/characters/krAnimatedDriver.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/characters/CharacterWriter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr uint64_t kHost = 0x1122334455667788ull;

class WireFuzzGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &owner.world; }
    bool IsClient() const override { return true; }
    bool IsSteamSession() const override { return true; }
    uint64_t GetHostSteamId() const override { return kHost; }

    mutable TestWorldOwner owner;
};

bool Finite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Deliver(krAnimatedDriver& driver, int32_t messageId, const uint8_t* data, size_t size)
{
    // A copy the handler may write, aligned as any record.
    std::vector<krVertex> record(size / sizeof(krVertex) + 1);
    if (size > 0) std::memcpy(record.data(), data, size);
    driver.HandleMessage(messageId, record.data(), int32_t(size), int32_t(uint32_t(kHost)),
                         int32_t(uint32_t(kHost >> 32)));
    FUZZ_CHECK(driver.definition.extraLaunchCount >= 0);
    const krVertex& steer = driver.steerInput;
    for (const float value : {steer.x, steer.y, steer.z, steer.w})
        FUZZ_CHECK(value >= -1.0f && value <= 1.0f);
    for (const krRagdollBone& bone : driver.definition.bones)
        if (bone.body) FUZZ_CHECK(Finite(bone.body->GetPosition()) && Finite(bone.body->GetLinearVelocity()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    MemoryFileSystem files;
    characterfile::WriteCharacter(files);
    SteamSendRecorder sent;
    WireFuzzGame game;
    krAnimatedDriver seated(game, krString(u"Characters\\Player01"), nullptr, 0);
    krAnimatedDriver launched(game, krString(u"Characters\\Player01"), nullptr, 0);
    krMatrix34 start = krMatrix34::Identity;
    launched.HandleMessage(krLaunchMessage::ClassId, &start, kLaunchWireSize, 0, 0);
    FUZZ_CHECK(launched.launched);
    for (const int32_t messageId :
         {krLaunchMessage::ClassId, krSyncMessage::ClassId, krSteerMessage::ClassId, krExtraJump::ClassId})
    {
        Deliver(seated, messageId, data, size);
        seated.Reset();
        Deliver(launched, messageId, data, size);
    }
    return 0;
}
