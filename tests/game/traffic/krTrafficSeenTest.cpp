// Traffic seen and touched: which player sees which car, wheel turns, touches
// that mark cars hit and tell the links, smashed level geometry and the
// wrecks' contact friction.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/missions/actions/krTrafficManager.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Keeps the kills and the damage it hears.
class SeenListener : public krMessageReceiver
{
    KR_CLASS(SeenListener, krMessageReceiver)
public:
    // Registers the two handlers, so the test can read the kills and damage that the manager sends
    // along its links.
    static void DeclareMessages(krMessageDeclarer<SeenListener>& messages)
    {
        messages.Handle<krEntityKilled, &SeenListener::OnKilled>();
        messages.Handle<krDamageMessage, &SeenListener::OnDamage>();
    }
    std::vector<krEntityKilledData> kills;
    std::vector<krDamageMessageData> damage;

private:
    void OnKilled(const krEntityKilledData& kill) { kills.push_back(kill); }
    void OnDamage(const krDamageMessageData& data) { damage.push_back(data); }
};

std::vector<TrafficTestNode> SeenRoad()
{
    // Node 0 leads to node 1 at (0, 0, -1000), which forks to nodes 2 and 3; both lead back to
    // node 0.
    return {{{0, 0, 0}, {1}}, {{0, 0, -1000}, {2, 3}}, {{1000, 0, -1000}, {0}}, {{-1000, 0, -1000}, {0}}};
}

// A running manager in a scene with a listener on its links and one car at
// (0, 0, -500) heading along -z.
struct SeenRig
{
    // Four cars and two wrecks. sizes is declared before the body runs, so these sizes are in
    // force when the traffic is built.
    SeenRig() : game(SeenRoad()), sizes(u"4", u"2")
    {
        auto managerOwned = std::make_unique<krTrafficManager>();
        manager = managerOwned.get();
        manager->context = &game;
        scene.AddEntity(std::move(managerOwned));
        listener = krAddToScene(scene, std::make_unique<SeenListener>());
        // The manager's only link is the listener, so kills and damage reach it.
        manager->links = {listener->GetEntityId()};
        manager->traffic.Build(TrafficTestModels(), game.net.get());
        // A frame count of 1 keeps updates from filling the routes, as the pools test shows. The
        // single car is then placed by hand.
        manager->traffic.frameCount = 1;
        manager->active = 1;
        krTraffic& traffic = manager->traffic;
        // Taken from the back of the free list, the same end the fill uses.
        car = traffic.freeCars.back();
        traffic.freeCars.pop_back();
        krTrafficRoute& route = traffic.network.routes[0];
        // Midway along the first route, aimed at that route's last point.
        traffic.PlaceCar(*car, {0, 0, -500}, {0, 0, -1}, route, route.last);
        // The car's shape must be in the world for Collide to see touches.
        game.world.AddGeometry(car->geometry.get());
    }

    // A box of those categories touching the car, made by an entity unless
    // none is asked for.
    std::unique_ptr<krBoxGeometry> Touch(uint32_t categories, bool withReceiver = true)
    {
        // A box of half size 2 at x = 1 overlaps the car at (0, 0, -500).
        auto box = std::make_unique<krBoxGeometry>(krVertex{2, 2, 2, 0});
        box->SetCategoryBits(categories);
        // The box collides with everything, so only its categories decide the outcome.
        box->SetCollideBits(0xFFFFFFFFu);
        box->SetPosition({1, 0, -500, 0});
        if (withReceiver) box->receiver = listener;
        box->Enable();
        game.world.AddGeometry(box.get());
        // Runs the pass at once, so the touch is handled before Touch returns.
        game.world.Collide();
        return box;
    }

    TrafficTestGame game;
    TrafficPoolSizes sizes;
    krNetScene scene;
    krTrafficManager* manager;
    SeenListener* listener;
    krTrafficCar* car;
};
} // namespace

TEST(TrafficSeen, EachSlotSeesTheCarsWithinReachAndMargin)
{
    const struct
    {
        krVertex at;
        int32_t mask;
    } cases[] = {
        {{0, 0, -1999}, 1}, {{0, 0, -2001}, 0}, {{530, 0, -1000}, 1}, {{545, 0, -1000}, 0}, {{0, 0, 100}, 2},
    };
    TrafficTestGame game;
    TrafficPoolSizes sizes(u"1", u"1");
    TrafficTestReceiver receiver;
    const FixedGameMember member(game);
    krTraffic traffic(member, &receiver);
    const krEntityCamera& ahead = game.AddPlayer({0, 0, 0}, {0, 0, -1}, nullptr, 3000.0f);
    const krEntityCamera& behind = game.AddPlayer({0, 0, 0}, {0, 0, 1}, nullptr, 3000.0f);
    for (const auto& c : cases)
    {
        traffic.cars[0].position = c.at;
        // The visible mask is recomputed from scratch for each position.
        traffic.MarkVisible({&ahead, &behind, nullptr}, nullptr);
        EXPECT_EQ(traffic.cars[0].visibleMask, c.mask) << c.at.x << ", " << c.at.z;
    }
}

TEST(TrafficSeen, AWheelTurnedByPiIsHalfARevolutionAboutX)
{
    const krQuaternion half = TrafficWheelRotation(3.14159265f);
    EXPECT_EQ(half.x, 1.0f);
    EXPECT_EQ(half.y, 0.0f);
    EXPECT_EQ(half.z, 0.0f);
    // w is not 0 because 3.14159265f rounds to a float just above pi. Its half angle's cosine is
    // therefore -4.371139e-8.
    EXPECT_FLOAT_EQ(half.w, -4.371139e-8f);
}

TEST(TrafficSeen, TouchesMarkTheCarHitAndTellTheLinksAfterThePass)
{
    const struct
    {
        const char* name;
        uint32_t categories;
        bool withReceiver;
        bool hit;
    } cases[] = {
        {"a sensor", 0x10, true, false},
        {"a sensor that is a body too", 0x14, true, true},
        {"a car's chassis", 0x204, true, true},
        {"a shape of no entity", 0x204, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeenRig rig;
        const std::unique_ptr<krBoxGeometry> box = rig.Touch(c.categories, c.withReceiver);
        EXPECT_EQ(rig.car->hit, c.hit ? 1 : 0);
        if (!c.hit)
        {
            EXPECT_TRUE(rig.listener->kills.empty());
            continue;
        }
        ASSERT_FALSE(rig.listener->kills.empty());
        // The killer is the touching shape's entity, or 0 when the shape has no receiver. The
        // killed entity is the manager itself.
        EXPECT_EQ(rig.listener->kills[0].killer, c.withReceiver ? rig.listener->GetEntityId() : 0);
        EXPECT_EQ(rig.listener->kills[0].killed, rig.manager->GetEntityId());
        // The next update makes it a wreck that falls.
        rig.game.AddPlayer({0, 0, 0}, {0, 0, -1});
        // Removed first, so the box does not keep touching the new wreck.
        rig.game.world.RemoveGeometry(box.get());
        krUpdateData step{{1.0f / 60.0f, 60.0f, 1}, 0};
        krSendMessage<krUpdate>(*rig.manager, step);
        // A non-null active head means a wreck is now in use.
        ASSERT_NE(rig.manager->traffic.activeHead, nullptr);
    }
}

TEST(TrafficSeen, LevelGeometryIsSmashedAndWrecksGetTheirOwnFriction)
{
    SeenRig rig;
    rig.car->hit = 1;
    rig.game.AddPlayer({0, 0, 0}, {0, 0, -1});
    // Called directly, with the car already marked hit.
    rig.manager->traffic.MakeWrecks();
    krTrafficWreck& wreck = *rig.manager->traffic.activeHead;
    krBoxGeometry level({1, 1, 1, 0});
    level.SetCategoryBits(krCollisionCategory::kWorld);
    level.receiver = rig.listener;
    const struct
    {
        krVertex normal;
        krVertex direction;
    } cases[] = {{{0, 1, 0}, {0, 0, 1}},
                 {{0, 0.70710677f, 0.70710677f}, {0, -0.70710677f, 0.70710677f}},
                 {{0, 0, 1}, {0, 0, -1}}};
    for (const auto& c : cases)
    {
        krContact contact;
        contact.geometry = wreck.geometry.get();
        contact.otherGeometry = &level;
        contact.normal = c.normal;
        krSendMessage<krContact>(*rig.manager, contact);
        // The handler fills in the wreck's body and its own friction and softness values.
        EXPECT_EQ(contact.body, wreck.body.get());
        EXPECT_NEAR(contact.frictionDirection.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(contact.frictionDirection.y, c.direction.y, 1e-6f);
        EXPECT_NEAR(contact.frictionDirection.z, c.direction.z, 1e-6f);
        EXPECT_EQ(contact.mu, 10000.0f);
        EXPECT_EQ(contact.mu2, 1000000.0f);
        EXPECT_EQ(contact.slip1, 0.0f);
        EXPECT_EQ(contact.slip2, 0.000001f);
        EXPECT_EQ(contact.softErp, 0.9f);
        EXPECT_EQ(contact.softCfm, 0.0001f);
    }
    // The damage waits for the end of a pass.
    EXPECT_TRUE(rig.listener->damage.empty());
    // Collide ends a pass, and the three queued damages go out then, each carrying its own softer
    // contact.
    rig.game.world.Collide();
    ASSERT_EQ(rig.listener->damage.size(), 3u);
    const krDamageMessageData& damage = rig.listener->damage[0];
    EXPECT_EQ(damage.source, rig.manager->GetEntityId());
    EXPECT_EQ(damage.hitGeometry, nullptr);
    EXPECT_EQ(damage.amount, 100000.0f);
    EXPECT_EQ(damage.kind, 1);
    EXPECT_EQ(damage.unconditional, 0);
    EXPECT_EQ(damage.reserved, -1);
    EXPECT_EQ(damage.contact.mu, 100.0f);
    EXPECT_EQ(damage.contact.mu2, 100.0f);
    // A touch with a shape that is not the level's sends nothing.
    level.SetCategoryBits(krCollisionCategory::kBody);
    krContact contact;
    contact.geometry = wreck.geometry.get();
    contact.otherGeometry = &level;
    krSendMessage<krContact>(*rig.manager, contact);
    rig.game.world.Collide();
    EXPECT_EQ(rig.listener->damage.size(), 3u);
}
