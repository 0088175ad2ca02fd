// The decal pool over the recording device: the pool and its static buffer,
// resizing and refused counts, the elapsed time charged once by the first
// matching pass, the slots drawn and retired, a pool without a shader, and
// the triangles gathered with their shade.
#include "game/fx/decals/krWiiDecalRenderer.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/fx/decals/krDecalVertices.h"
#include "game/fx/decals/krSmartDecalRenderer.h"
#include "tests/game/fx/decals/krDecalTestRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct WiiDecalRig : DecalRigDevice
{
    WiiDecalRig()
    {
        // The pool's shader comes from the recording device. One test resets it to cover the path
        // without a shader.
        pool.shader.reset(video->LoadShader(krString(u"Decal.KRS"), krPropertyTable()));
        // Every plane far behind: every box in view.
        for (int i = 0; i < 6; ++i)
        {
            camera.planes[i].normal = krVertex::UnitY;
            camera.planes[i].distance = -1e9f;
        }
    }
    void Step(float seconds)
    {
        krUpdateData step{};
        step.stepTime = seconds;
        krSendMessage<krUpdate>(pool, step);
    }
    // Live marks a slot as live with a life, a first vertex and six vertices, without going
    // through AddDecal.
    void Live(int32_t slot, float life, int32_t first)
    {
        krDecalRecord& record = pool.records[size_t(slot)];
        record.active = 1;
        record.life = life;
        record.firstVertex = first;
        record.vertexCount = 6;
    }
    // DrawnFirsts returns the first vertex of each range draw, in order, which shows which slots
    // were drawn.
    std::vector<int32_t> DrawnFirsts() const
    {
        std::vector<int32_t> firsts;
        for (const auto& call : video->calls)
            if (call.kind == "range") firsts.push_back(call.a);
        return firsts;
    }

    DecalTestGame game;
    krWiiDecalRenderer pool{game};
    krCamera camera;
};

TEST(krWiiDecalRendererTest, APoolOfSixteenHasInactiveSlotsAndAStaticBufferAndDrawsNothing)
{
    WiiDecalRig rig;
    EXPECT_EQ(rig.pool.GetClassName().ToUtf8(), "krWiiDecalRenderer");
    EXPECT_EQ(krSmartDecalRenderer::ClassName().ToUtf8(), "krSmartDecalRenderer");
    EXPECT_NE(rig.pool.GetVertexFormat(), nullptr);
    EXPECT_EQ(rig.pool.box.GetCategoryBits(), 16u);
    EXPECT_EQ(rig.pool.box.GetCollideBits(), 1u);
    EXPECT_TRUE(rig.pool.box.IsStatic());
    EXPECT_EQ(rig.pool.box.receiver, &rig.pool);
    EXPECT_EQ(rig.pool.params.GetParent(), &rig.game.world);

    ASSERT_TRUE(rig.pool.SetCapacity(16));
    ASSERT_EQ(rig.pool.GetCapacity(), 16u);
    for (const krDecalRecord& record : rig.pool.records)
        EXPECT_FALSE(record.active);
    // A capacity of 16 gives a static buffer of 128 vertices of 36 bytes each, which is eight
    // vertices per slot.
    const auto& buffer = rig.video->calls.back();
    EXPECT_EQ(buffer.kind, "buffer");
    EXPECT_EQ(buffer.a, 36);
    EXPECT_EQ(buffer.b, 128);
    EXPECT_EQ(buffer.deform, 0.0f) << "static";

    rig.video->calls.clear();
    DecalRender(rig.pool, 0, &rig.camera);
    // A pool with no live slots binds format, stream and shader and issues no draw.
    EXPECT_EQ(rig.video->Kinds(), (std::vector<std::string>{"format", "stream", "shader"}));
    // AddDecal is expected to return -1 here, and the ring's next index stays 0.
    EXPECT_EQ(rig.pool.AddDecal({}, {0, 1, 0}, {5, 5, 2.5f}, 1.0f, {}, {}, 10.0f), -1);
    EXPECT_EQ(rig.pool.nextDecal, 0);
}

TEST(krWiiDecalRendererTest, TheVertexLayoutsMatchTheirRecords)
{
    const std::vector<krVertexElement> decal = DecalVertexElements();
    const std::vector<krVertexElement> shadow = ShadowVertexElements();
    ASSERT_EQ(decal.size(), 4u);
    ASSERT_EQ(shadow.size(), 3u);
    // Decal vertex elements start at offsets 0, 12, 24 and 28; the shadow's second and third
    // elements start at 12 and 16.
    const int decalOffsets[] = {0, 12, 24, 28};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(decal[i].offset, decalOffsets[i]);
    EXPECT_EQ(shadow[1].offset, 12);
    EXPECT_EQ(shadow[2].offset, 16);
}

TEST(krWiiDecalRendererTest, ResizingKeepsTheFirstSlotsAndHostileCountsGiveNoPool)
{
    WiiDecalRig rig;
    rig.pool.SetCapacity(8);
    // Each slot is tagged with its index plus one, so that a fresh slot's 0 stands out.
    for (int32_t i = 0; i < 8; ++i)
        rig.pool.records[size_t(i)].firstVertex = i + 1;
    rig.pool.SetCapacity(4);
    ASSERT_EQ(rig.pool.GetCapacity(), 4u);
    // Shrinking to four keeps slots 0 to 3. Growing back to eight keeps slot 3 and gives slot 4 a
    // zeroed record.
    EXPECT_EQ(rig.pool.records[3].firstVertex, 4);
    rig.pool.SetCapacity(8);
    EXPECT_EQ(rig.pool.records[3].firstVertex, 4);
    EXPECT_EQ(rig.pool.records[4].firstVertex, 0);

    const ConsoleCapture console;
    // The counts -1, one past kMaxCount and the most negative 32-bit value are each refused with a
    // console message and leave no slots and no buffer.
    for (const int32_t count : {-1, krWiiDecalRenderer::kMaxCount + 1, int32_t(0x80000000u)})
    {
        EXPECT_FALSE(rig.pool.SetCapacity(count)) << count;
        EXPECT_EQ(rig.pool.GetCapacity(), 0u);
        EXPECT_EQ(rig.pool.GetVertexBuffer(), nullptr);
    }
    EXPECT_EQ(console.Count(u"refused"), 3);
    // An empty ring with a pending range never divides by the empty pool.
    rig.pool.nextDecal = 3;
    DecalRender(rig.pool, 0, &rig.camera);
    EXPECT_TRUE(rig.DrawnFirsts().empty());
}

TEST(krWiiDecalRendererTest, TheFirstMatchingPassChargesTheElapsedTimeOnce)
{
    WiiDecalRig rig;
    // Only pass 3 matches, so rendering pass 2 first must charge no time.
    rig.video->passMasks = {1u << 3};
    rig.pool.SetCapacity(4);
    // Slot 0 has one second of life, slot 1 only 0.04, slot 3 is made inactive again, and slot 2
    // is never made live. nextDecal 2 sets the range to slots 0 and 1.
    rig.Live(0, 1.0f, 0);
    rig.Live(1, 0.04f, 8);
    rig.Live(3, 1.0f, 24);
    rig.pool.records[3].active = 0;
    rig.pool.nextDecal = 2;
    // Three updates of 1/60 second add up to 0.05 seconds elapsed, none of it charged to a slot
    // yet.
    for (int i = 0; i < 3; ++i)
        rig.Step(1.0f / 60.0f);
    DecalRender(rig.pool, 2, &rig.camera);
    EXPECT_NEAR(rig.pool.elapsed, 0.05f, 1e-6f) << "an unmatched pass charges nothing";
    // The only call allowed is the buffer made by SetCapacity, so the unmatched pass recorded
    // nothing.
    EXPECT_TRUE(rig.video->calls.empty() || rig.video->calls.back().kind == "buffer");

    DecalRender(rig.pool, 3, &rig.camera);
    // The matching pass charges the 0.05 seconds and zeroes the elapsed time. Slot 0 drops from 1
    // to 0.95 and is drawn from vertex 0. Slot 1's 0.04 runs out, so it is retired without being
    // drawn.
    EXPECT_EQ(rig.pool.elapsed, 0.0f);
    EXPECT_NEAR(rig.pool.records[0].life, 0.95f, 1e-6f);
    EXPECT_FALSE(rig.pool.records[1].active) << "its life ran out";
    EXPECT_EQ(rig.DrawnFirsts(), std::vector<int32_t>{0});
    DecalRender(rig.pool, 3, &rig.camera);
    EXPECT_NEAR(rig.pool.records[0].life, 0.95f, 1e-6f) << "the second pass charges 0";

    // Out of view: kept, not drawn.
    krCamera blind;
    for (int i = 0; i < 6; ++i)
    {
        // With an up normal and a distance of 1e9, every plane puts the camera's box outside the
        // view.
        blind.planes[i].normal = krVertex::UnitY;
        blind.planes[i].distance = 1e9f;
    }
    rig.video->calls.clear();
    DecalRender(rig.pool, 3, &blind);
    EXPECT_TRUE(rig.DrawnFirsts().empty());
    EXPECT_TRUE(rig.pool.records[0].active);

    // The reset rewinds the cursor and both ring indices and drops the 0.5 seconds not yet
    // charged, but it does not clear any record.
    rig.pool.vertexCursor = 5;
    rig.Step(0.5f);
    krSignalData reset{};
    krSendMessage<krGameReset>(rig.pool, reset);
    EXPECT_EQ(rig.pool.vertexCursor, 0);
    EXPECT_EQ(rig.pool.firstDecal, 0);
    EXPECT_EQ(rig.pool.nextDecal, 0);
    EXPECT_EQ(rig.pool.elapsed, 0.0f);
    EXPECT_TRUE(rig.pool.records[0].active) << "the records keep their contents";
}

TEST(krWiiDecalRendererTest, APoolWithoutAShaderTouchesNothing)
{
    WiiDecalRig rig;
    rig.pool.SetCapacity(2);
    rig.pool.shader.reset();
    rig.Live(0, 1.0f, 0);
    rig.pool.nextDecal = 1;
    rig.Step(0.25f);
    rig.video->calls.clear();
    DecalRender(rig.pool, 0, &rig.camera);
    // Without a shader there are no binds and no draws, and the 0.25 seconds is never charged, so
    // slot 0 keeps a life of 1.
    EXPECT_TRUE(rig.video->calls.empty());
    EXPECT_EQ(rig.pool.records[0].life, 1.0f);
}

TEST(krWiiDecalRendererTest, TrianglesFacingTheProjectionAreGatheredWithTheirShade)
{
    WiiDecalRig rig;
    // The projection points along +y. The corners o, z and x lie in the y = 0 plane and wind
    // upward as in the car-shadow case.
    rig.pool.projectionDirection = {0, 1, 0, 0};
    const krVertex o{0, 0, 0, 0}, z{0, 0, 1, 0}, x{1, 0, 0, 0};
    struct Case
    {
        const char* name;
        krVertex a, b, c;
        int shade; // -1: refused
    };
    // A level face gives a shade of 254 and a face at 60 degrees gives 127. A unit normal with y
    // exactly 0.2 is refused, as are back faces, collinear corners and a NaN corner.
    const Case cases[] = {
        {"level, facing up", o, z, x, 254},
        {"60 degrees", o, z, {0.5f, -0.8660254f, 0, 0}, 127},
        {"up by 0.2 exactly", o, z, {0.2f, -0.9797959f, 0, 0}, -1},
        {"facing away", o, x, z, -1},
        {"no area", o, x, {2, 0, 0, 0}, -1},
        {"a corner no number", o, z, {std::nanf(""), 0, 0, 0}, -1},
    };
    size_t gathered = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mesh = DecalTriangleMesh(c.a, c.b, c.c);
        krTriangleContactData contact{&rig.pool.box, mesh.get(), &rig.pool, nullptr, 0, true};
        krSendMessage<krTriangleContact>(rig.pool, contact);
        EXPECT_FALSE(contact.collide);
        const std::vector<krDecalTriangle> triangles = rig.pool.triangles.Copy();
        if (c.shade < 0)
        {
            EXPECT_EQ(triangles.size(), gathered);
            continue;
        }
        ASSERT_EQ(triangles.size(), ++gathered);
        // The shade byte fills all four bytes of the word, so 127 becomes 0x7F7F7F7F. The third
        // corner is checked to be kept as given.
        EXPECT_EQ(triangles.back().shade, uint32_t(c.shade) * 0x01010101u);
        EXPECT_EQ(triangles.back().corners[2].x, c.c.x);
    }
    // A zero projection refuses every triangle; a new frame drops the list.
    rig.pool.projectionDirection = {};
    const auto level = DecalTriangleMesh(o, z, x);
    krTriangleContactData contact{&rig.pool.box, level.get(), &rig.pool, nullptr, 0, true};
    krSendMessage<krTriangleContact>(rig.pool, contact);
    EXPECT_EQ(rig.pool.triangles.Size(), gathered);
    // Even a zero-second update starts a new frame.
    rig.Step(0.0f);
    EXPECT_EQ(rig.pool.triangles.Size(), 0u);
}

TEST(krWiiDecalRendererTest, TheShadeIsHeldBeforeItIsTruncated)
{
    // The shade is clamped to 0 to 255 before truncation: 1.5 gives 255, and -0.5 and NaN give 0,
    // while a value just below 1 truncates to 254.
    EXPECT_EQ(DecalShade(0.9999956f), 254);
    EXPECT_EQ(DecalShade(1.5f), 255);
    EXPECT_EQ(DecalShade(-0.5f), 0);
    EXPECT_EQ(DecalShade(std::nanf("")), 0);
}
} // namespace
