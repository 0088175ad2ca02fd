/*
 * Checks kReservedEntityEventIds, five message identities that must each equal ComputeClassId of
 * its class name and a fixed number, and must differ from the krRemoveEntityMessage and
 * krHideEntityMessage ids. It then makes one entity from every trigger factory plus one detector,
 * and confirms that none of them handles any of the five ids and that sending them changes nothing
 * in the scene.
 */
#include "game/missions/events/krEntityEventMessages.h"

#include "engine/core/base/krClassId.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "tests/game/missions/events/krEventTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace
{

TEST(krEntityEventMessages, FiveReservedIdentitiesThatNothingHandles)
{
    struct Expected
    {
        int32_t id;
        const char* name;
        const krString& className;
        int32_t value;
    };
    // The order must match kReservedEntityEventIds, because the loop walks that array's size and
    // indexes expected with the same i.
    const Expected expected[] = {
        {krRespawnEntity::ClassId, "krRespawnEntity", krRespawnEntity::ClassName(), 397731767},
        {krRemoveEntity::ClassId, "krRemoveEntity", krRemoveEntity::ClassName(), 1943006459},
        {krHideEntity::ClassId, "krHideEntity", krHideEntity::ClassName(), 668113894},
        {krEntityDestroyedEvent::ClassId, "krEntityDestroyedEvent", krEntityDestroyedEvent::ClassName(),
         800992260},
        {krKilledTrigger::ClassId, "krKilledTrigger", krKilledTrigger::ClassName(), 1020815639},
    };
    for (size_t i = 0; i < kReservedEntityEventIds.size(); ++i)
    {
        const Expected& e = expected[i];
        EXPECT_EQ(kReservedEntityEventIds[i], e.id);
        // Pinning each id both to the hash of its name and to a literal makes a renamed class or a
        // changed hash fail here.
        EXPECT_EQ(e.id, ComputeClassId(std::string_view(e.name))) << e.name;
        EXPECT_EQ(e.id, e.value) << e.name;
        EXPECT_EQ(e.className.ToUtf8(), e.name);
        EXPECT_NE(e.id, krRemoveEntityMessage::ClassId);
        EXPECT_NE(e.id, krHideEntityMessage::ClassId);
    }

    // No node kind, detector or volume answers them, and a send changes nothing.
    EventRig rig;
    std::vector<krMessageReceiver*> receivers;
    // The scene takes ownership, and receivers keeps raw pointers that stay valid only while the
    // scene holds the entities.
    for (const krSerializeFactory* factory : GetTriggerFactories())
    {
        std::unique_ptr<krMessageReceiver> made = factory->Create();
        receivers.push_back(made.get());
        rig.scene.AddEntity(std::move(made));
    }
    receivers.push_back(rig.Detector(0, {}, 1.0f, 0, {}, 0));
    for (krMessageReceiver* receiver : receivers)
        for (const int32_t id : kReservedEntityEventIds)
        {
            EXPECT_EQ(receiver->HandlesMessage(id), 0) << receiver->GetClassName().ToUtf8();
            EXPECT_EQ(receiver->HandleMessage(id, nullptr, 0, 0, 0), 0);
        }
    // The count still equals the number made, so no send added or removed an entity.
    EXPECT_EQ(rig.scene.GetEntityCount(), int32_t(receivers.size()));
}

} // namespace
