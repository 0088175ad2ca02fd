// Whole physics frames as the game runs them: collision pass, step, forces.
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "tests/engine/physics/krCollisionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <random>
#include <set>

namespace
{

// Two triangles making a 20 x 20 floor at height 0.
krTriMeshData* MakeFloor()
{
    auto* data = new krTriMeshData;
    data->GetVertices() = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    data->GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
    data->Build();
    return data;
}

// Each frame runs collision, then a 1/60 s step, then sends contact forces.
void RunFrame(krPhysicsWorld& world)
{
    world.Collide();
    world.Step(1.0f / 60);
    world.SendContactForces();
}

TEST(krPhysicsFrame, ABoxDroppedOnATwoTriangleMeshComesToRest)
{
    TestLevel level;
    level.world.SetGravity({0, -9.81f, 0});
    // data is declared before floor, so it is destroyed after the geometry that uses it.
    const std::unique_ptr<krTriMeshData> data(MakeFloor());
    krTriMeshGeometry floor(data.get());
    floor.SetStatic();
    level.world.AddGeometry(&floor);
    krBoxGeometry crate({0.5f, 0.5f, 0.5f});
    krBody body(&level.world);
    body.SetGeometry(&crate);
    body.SetBoxInertia({0.5f, 0.5f, 0.5f});
    body.SetPosition({1, 2, 1});
    body.Enable();
    level.world.AddGeometry(&crate);
    int frames = 0;
    // The loop ends when the body reports itself disabled, or after 600 frames (10 s at 60 Hz).
    while (body.IsEnabled() && frames < 600)
    {
        RunFrame(level.world);
        ++frames;
    }
    EXPECT_FALSE(body.IsEnabled()) << "still moving after " << frames << " frames";
    // Over 60 frames means the crate really fell for more than a second instead of stopping at
    // once.
    EXPECT_GT(frames, 60);
    // A half extent of 0.5 resting on the floor at height 0 puts the centre at 0.5.
    EXPECT_NEAR(body.GetPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(body.GetPosition().x, 1.0f, 0.05f);
    level.world.RemoveGeometry(&crate);
    level.world.RemoveGeometry(&floor);
}

// A scene of 500 geometries (spheres, boxes, offset shapes in transforms, some
// with moving bodies, statics and a triangle mesh) whose handlers ask for every
// kind of change a handler may ask for during a threaded pass. Every change
// depends only on the geometry and the pass, so the outcome may not depend on
// which thread ran which pair.
class StressScene : public krMessageReceiver
{
    KR_CLASS(StressScene, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<StressScene>& messages)
    {
        messages.Handle<krCollisionCull, &StressScene::OnCull>();
        messages.Handle<krCollision, &StressScene::OnCollision>();
        messages.Handle<krContact, &StressScene::OnContact>();
        messages.Handle<krTriangleContact, &StressScene::OnTriangle>();
    }

    // Count geometries start in the world; the Spares are added and removed by the collision
    // handler.
    static constexpr int Count = 500;
    static constexpr int Spares = 20;

    explicit StressScene(int32_t processors)
    {
        // The flag and the processor count are set just for CreateSpace and cleared afterwards, so
        // later spaces start without them.
        MulticorePhysicsFlag = 1;
        krQuadTreeSpace::SetProcessorCountForTests(processors);
        const krVertex bounds[2] = {{0, 0, 0}, {64, 0, 64}};
        world.CreateSpace(bounds, 6);
        MulticorePhysicsFlag = 0;
        krQuadTreeSpace::SetProcessorCountForTests(0);
        // With no gravity, bodies move only by their starting velocities.
        world.SetGravity(krVertex::Zero);

        // The fixed seed makes the one-thread and five-thread scenes identical.
        std::mt19937 random(99);
        auto uniform = [&random](float lo, float hi)
        { return std::uniform_real_distribution<float>(lo, hi)(random); };
        // The floor sits at y = -1 and covers every placement range used below.
        meshData_->GetVertices() = {{-60, -1, -60}, {60, -1, -60}, {60, -1, 60}, {-60, -1, 60}};
        meshData_->GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
        meshData_->Build();
        auto mesh = std::make_unique<krTriMeshGeometry>(meshData_.get());
        mesh->SetStatic();
        // The mesh is kept first, so its id is 0, which OnCollision skips.
        Keep(std::move(mesh));
        // i % 5 picks the kind: 0 and 1 are spheres, the rest boxes; 1 and 2 get offsets; 4 is
        // static; 3 gets a moving body. Spares with i >= Count get neither a body nor static, so
        // for example i = 503 stays a plain box.
        for (int i = 1; i < Count + Spares; ++i)
        {
            std::unique_ptr<krGeometry> geometry;
            const int kind = i % 5;
            if (kind == 0 || kind == 1)
                geometry = std::make_unique<krSphereGeometry>(uniform(0.3f, 1.5f));
            else
                geometry = std::make_unique<krBoxGeometry>(
                    krVertex{uniform(0.3f, 2), uniform(0.3f, 1), uniform(0.3f, 2)});
            if (kind == 1 || kind == 2) geometry->SetOffset({uniform(-1, 1), 0, uniform(-1, 1)});
            const krVertex place{uniform(-60, 60), uniform(-1.5f, 1), uniform(-60, 60)};
            geometry->SetPosition(place);
            if (kind == 4 && i < Count) geometry->SetStatic();
            if (kind == 3 && i < Count)
            {
                auto body = std::make_unique<krBody>(&world);
                body->SetGeometry(geometry.get());
                body->SetPosition(place);
                body->SetLinearVelocity({uniform(-3, 3), 0, uniform(-3, 3)});
                body->Enable();
                bodies.push_back(std::move(body));
            }
            Keep(std::move(geometry));
        }
        // Only indices 0 to 499 are added, meaning the mesh and 499 shapes.
        for (int i = 0; i < Count; ++i)
            world.AddGeometry(geometries[size_t(i)].get());
    }
    ~StressScene() override
    {
        bodies.clear();
        geometries.clear();
    }

    // Collide, step, forces, then put back what handlers switched off.
    void Frame(int pass)
    {
        // The pass number feeds every handler decision, and the pair sets are rebuilt each frame.
        pass_ = pass;
        culled.clear();
        touching.clear();
        world.Collide();
        world.Step(1.0f / 60);
        world.SendContactForces();
        // Re-enables the geometries that case 1 of OnCollision disabled.
        for (auto& geometry : geometries)
            geometry->Enable();
    }

    krPhysicsWorld world;
    // Outlives the mesh geometry, which gives its reference back first.
    std::unique_ptr<krTriMeshData> meshData_ = std::make_unique<krTriMeshData>();
    std::vector<std::unique_ptr<krGeometry>> geometries;
    std::vector<std::unique_ptr<krBody>> bodies;
    std::set<std::pair<int, int>> culled;
    std::set<std::pair<int, int>> touching;

private:
    void Keep(std::unique_ptr<krGeometry> geometry)
    {
        geometry->receiver = this;
        // The index in geometries is stored as the user pointer and read back by Id.
        geometry->userPointer = reinterpret_cast<void*>(intptr_t(geometries.size()));
        geometries.push_back(std::move(geometry));
    }
    static int Id(const krGeometry* geometry)
    {
        return int(reinterpret_cast<intptr_t>(geometry->userPointer));
    }
    static std::pair<int, int> Key(const krGeometry* a, const krGeometry* b)
    {
        // minmax orders the pair, so (a, b) and (b, a) give the same key.
        return std::minmax(Id(a), Id(b));
    }

    void OnCull(const krCollisionCullData& cull)
    {
        // Culls may run on worker threads, so insertions into culled are serialised.
        std::lock_guard<std::mutex> lock(cullMutex_);
        culled.insert(Key(cull.geometry, cull.otherGeometry));
    }
    // A triangle is rejected when (triangle + pass) % 3 == 0; for example, in pass 1, triangle 2
    // is rejected.
    void OnTriangle(krTriangleContactData& offer) { offer.collide = (offer.triangle + pass_) % 3 != 0; }
    // Under the contact lock: one pair at a time.
    void OnCollision(const krCollisionData& collision)
    {
        touching.insert(Key(collision.geometry, collision.otherGeometry));
        krGeometry& g = *collision.geometry;
        const int id = Id(&g);
        if (id == 0 || g.IsStatic()) return;
        // For example, id 7 in pass 5 gives case 0 and moves to (7 - 48, 0, (49 + 5) % 97 - 48) =
        // (-41, 0, 6).
        switch ((id + pass_) % 6)
        {
        case 0:
            g.SetPosition({float(id % 97) - 48, 0, float((id * 7 + pass_) % 97) - 48});
            break;
        case 1:
            g.Disable();
            break;
        case 2:
            // On even passes, bit 0 of the collide bits is cleared.
            g.SetCollideBits(pass_ % 2 ? 0xFFFFFFFFu : 0xFFFFFFFEu);
            break;
        case 3:
            if (auto* sphere = dynamic_cast<krSphereGeometry*>(&g))
                sphere->SetRadius(0.3f + float(pass_ % 4) * 0.3f);
            break;
        case 4:
            if (krBody* body = g.GetBody())
                body->SetPosition({float(id % 89) - 44, 0, float(pass_ % 89) - 44});
            break;
        default:
            break;
        }
        // Spares join on even passes and leave on odd ones.
        krGeometry& spare = *geometries[size_t(Count + id % Spares)];
        if (pass_ % 2 == 0)
            world.AddGeometry(&spare);
        else
            world.RemoveGeometry(&spare);
    }
    void OnContact(krContact& contact)
    {
        // No joints, so that the step does not depend on the order of contacts.
        contact.createJoint = false;
        // A contact wakes the body involved, if there is one.
        if (krBody* body = contact.body) body->Enable();
    }

    std::mutex cullMutex_;
    int pass_ = 0;
};

// Category bits set by a handler during a threaded pass reach the library at
// its end, and the wrapper, which keeps them for the handlers to read, with them.
TEST(krGeometryThreads, CategoryBitsSetInAThreadedPassAreReadAfterIt)
{
    MulticorePhysicsFlag = 1;
    // Three processors give a multicore space, which the assertion below confirms.
    krQuadTreeSpace::SetProcessorCountForTests(3);
    krPhysicsWorld world;
    const krVertex bounds[2] = {{0, 0, 0}, {64, 0, 64}};
    world.CreateSpace(bounds, 4);
    MulticorePhysicsFlag = 0;
    krQuadTreeSpace::SetProcessorCountForTests(0);
    ASSERT_TRUE(world.space->IsMulticore());

    std::vector<std::string> log;
    PairReceiver receiver("a", log);
    krSphereGeometry a(1.0f);
    krSphereGeometry b(1.0f);
    a.receiver = &receiver;
    a.SetCategoryBits(0x1);
    b.SetCategoryBits(0x2);
    // Two geometries meet only when one has an enabled body.
    krBody body(&world);
    body.SetGeometry(&b);
    body.SetPosition({1, 0, 0});
    body.Enable();
    std::vector<uint32_t> seen;
    // The handler sets the other geometry's bits and then reads them back within the same pass.
    receiver.onCollision = [&seen](krCollisionData& collision)
    {
        collision.otherGeometry->SetCategoryBits(0x8);
        seen.push_back(collision.otherGeometry->GetCategoryBits());
    };
    world.AddGeometry(&a);
    world.AddGeometry(&b);
    world.Collide();
    EXPECT_EQ(seen, std::vector<uint32_t>{0x2});
    EXPECT_EQ(b.GetCategoryBits(), 0x8u);
    // After the pass, the wrapper and the library both hold 0x8.
    EXPECT_EQ(dGeomGetCategoryBits(b.GetGeometryHandle()), 0x8ul);
    world.RemoveGeometry(&a);
    world.RemoveGeometry(&b);
}

TEST(krPhysicsFrameThreads, FourWorkersMeetWhatOneThreadMeets)
{
    // Same seed and scene; one runs on a single processor and the other on five.
    auto one = std::make_unique<StressScene>(1);
    auto five = std::make_unique<StressScene>(5);
    // Five processors give four workers.
    ASSERT_EQ(static_cast<krQuadTreeSpace&>(*five->world.space).WorkerCount(), 4);
    size_t pairs = 0;
    for (int pass = 0; pass < 200; ++pass)
    {
        one->Frame(pass);
        // CollisionCallCount must read the same after the threaded frame as after the
        // single-threaded one.
        const int32_t jobs = CollisionCallCount;
        five->Frame(pass);
        ASSERT_EQ(CollisionCallCount, jobs) << "pass " << pass;
        ASSERT_EQ(five->culled, one->culled) << "pass " << pass;
        ASSERT_EQ(five->touching, one->touching) << "pass " << pass;
        pairs += one->touching.size();
    }
    // Over 1000 touching pairs across the 200 passes show that the handlers really ran often.
    EXPECT_GT(pairs, 1000u);
}

} // namespace
