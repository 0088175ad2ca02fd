#include "engine/physics/world/krGeometry.h"
#include "tests/game/carattach/emitters/EmitterTestSupport.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

// Something a thrown mesh can touch: an entity of the scene with a shape.
class Touchable : public krMessageReceiver
{
    KR_CLASS(Touchable, krMessageReceiver)
public:
    explicit Touchable(uint32_t category) : shape(1.0f)
    {
        shape.receiver = this;
        shape.SetCategoryBits(category);
    }
    krSphereGeometry shape;
};

class krPhysicsMeshContactTest : public EmitterTest
{
protected:
    krPhysicsMeshContactTest()
    {
        files.Put(u"FX\\Hit.xml", "<Effect/>");
        files.Put(u"FX\\Scrape.xml", "<Effect/>");
    }

    // A mesh destroyed by contacts with cars, after the delay, with both effects.
    krPhysicsMeshBase* Breakable(const char* delay)
    {
        emitter.emplace(Emitter({{"SphereMeshEmitter", "Container", "Rocks"},
                                 {"TTL", "Min", "5", "Max", "5"},
                                 {"DestroyType", "Car", "1", "Delay", delay},
                                 {"HitEffect", "FileName", "FX\\Hit.xml"},
                                 {"ContactEffect", "FileName", "FX\\Scrape.xml", "Delay", "0.5"},
                                 {"Contact", "Friction", "0.7", "ERP", "0.3", "CFM", "0.01"}}));
        SendEffectVar(*emitter, EffectVarOwnerId(), u"77");
        return Throw(*emitter, {0, 3, 0, 0}, {}, {1, 0, 0, 0});
    }

    // A contact of the mesh with what the geometry belongs to, as offered.
    static krContact Touch(krPhysicsMeshBase& mesh, krGeometry& other, krMessageReceiver* receiver)
    {
        krContact contact;
        contact.geometry = &mesh.GetGeometry();
        contact.otherGeometry = &other;
        contact.receiver = &mesh;
        contact.otherReceiver = receiver;
        contact.createJoint = true;
        contact.keepOffering = true;
        krSendMessage<krContact>(mesh, contact);
        return contact;
    }

    // Something of the category in the scene.
    Touchable* InScene(uint32_t category)
    {
        auto* touchable = krAddToScene(*scene, std::make_unique<Touchable>(category));
        return touchable;
    }

    size_t EffectsNamed(const char16_t* name) const
    {
        size_t count = 0;
        for (const krEffectSystem* effect : Effects())
            if (effect->GetFileName().EqualsW(name)) ++count;
        return count;
    }

    std::optional<krEntityEmitter> emitter;
};

TEST_F(krPhysicsMeshContactTest, AContactWithTheOwnerPassesThroughAndChangesNothing)
{
    krPhysicsMeshBase* mesh = Breakable("0");
    ASSERT_NE(mesh, nullptr);
    auto* owner = krAddToScene(*scene, std::make_unique<Touchable>(0x200), 77);
    const krContact contact = Touch(*mesh, owner->shape, owner);
    EXPECT_FALSE(contact.createJoint);
    EXPECT_FALSE(contact.keepOffering);
    EXPECT_EQ(mesh->Lifetime, 5.0f);
    EXPECT_EQ(EffectsNamed(u"FX\\Hit.xml"), 0u);
    // The contact effect waits for the first update to bring its timer below 0.
    EXPECT_EQ(EffectsNamed(u"FX\\Scrape.xml"), 0u);
    // Geometry without a receiver is passed through as well.
    krSphereGeometry bare(1.0f);
    bare.SetCategoryBits(0x200);
    EXPECT_FALSE(Touch(*mesh, bare, nullptr).createJoint);
    EXPECT_EQ(mesh->Lifetime, 5.0f);
}

TEST_F(krPhysicsMeshContactTest, ADestroyingContactStartsTheHitEffectOnceAndCutsTheLifetimeToTheDelay)
{
    Touchable* car = InScene(0x201);
    struct Case
    {
        const char* delay;
        float lifetime;
        bool joint;
    };
    for (const Case& c : {Case{"0.25", 0.25f, true}, Case{"0", 0.0f, false}})
    {
        SCOPED_TRACE(c.delay);
        krPhysicsMeshBase* mesh = Breakable(c.delay);
        ASSERT_NE(mesh, nullptr);
        const size_t hitsBefore = EffectsNamed(u"FX\\Hit.xml");
        const krContact contact = Touch(*mesh, car->shape, car);
        EXPECT_EQ(contact.createJoint, c.joint);
        EXPECT_EQ(contact.keepOffering, c.joint);
        EXPECT_EQ(mesh->Lifetime, c.lifetime);
        EXPECT_TRUE(mesh->HitEffect.IsEmpty());
        EXPECT_EQ(EffectsNamed(u"FX\\Hit.xml"), hitsBefore + 1);
        // Started where the mesh is; the surface of every contact is the definition's.
        EXPECT_EQ(Effects().back()->transform.m[1][3], 3.0f);
        EXPECT_EQ(contact.mu, 0.7f);
        EXPECT_EQ(contact.softErp, 0.3f);
        EXPECT_EQ(contact.softCfm, 0.01f);

        const int32_t id = mesh->GetEntityId();
        Step(*mesh, 0.1f);
        if (c.lifetime <= 0.0f)
        {
            EXPECT_EQ(scene->GetEntity(id), nullptr);
            continue;
        }
        // A second contact starts nothing more and cuts the lifetime again.
        Touch(*mesh, car->shape, car);
        EXPECT_EQ(EffectsNamed(u"FX\\Hit.xml"), hitsBefore + 1);
        EXPECT_FLOAT_EQ(mesh->Lifetime, 0.15f);
    }
}

TEST_F(krPhysicsMeshContactTest, OtherCategoriesOnlyStartContactEffectsHalfASecondApart)
{
    krPhysicsMeshBase* mesh = Breakable("0");
    ASSERT_NE(mesh, nullptr);
    Touchable* wall = InScene(0x1);
    std::vector<int> startSteps;
    for (int step = 1; step <= 72; ++step)
    {
        Step(*mesh, 1.0f / 60);
        const size_t before = EffectsNamed(u"FX\\Scrape.xml");
        const krContact contact = Touch(*mesh, wall->shape, wall);
        EXPECT_TRUE(contact.createJoint);
        if (EffectsNamed(u"FX\\Scrape.xml") > before) startSteps.push_back(step);
    }
    // Half a second is 30 steps; a step's float length is a little over a sixtieth.
    EXPECT_EQ(startSteps, (std::vector<int>{1, 31, 61}));
    EXPECT_NEAR(mesh->Lifetime, 5.0f - 72.0f / 60, 1e-4f);
    EXPECT_EQ(EffectsNamed(u"FX\\Hit.xml"), 0u);
}

} // namespace
