// What each effect renderer writes and draws: its vertex layout, the
// vertices of one record, the static indices, its clock; the spark ribbon
// and bounds; the screen particles' colours, corners, "World" and the
// buffers' discard cycle.
#include "engine/video/krVertexElementList.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/krRunningGame.h"
#include "game/fx/particles/krFastParticleRenderer.h"
#include "game/fx/particles/krFastQuadRenderer.h"
#include "game/fx/particles/krFastSparks.h"
#include "game/fx/particles/krScreenParticleRenderer.h"
#include "tests/game/fx/particles/krEffectPoolRows.h"
#include "tests/game/fx/particles/krEffectRendererRig.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
// The stride from krNextVertexOffset is appended after the element offsets, so the last value is
// the vertex size, for example 116 for particles.
std::vector<uint16_t> EffectLayoutOffsets(const std::vector<krVertexElement>& layout)
{
    std::vector<uint16_t> offsets;
    for (const krVertexElement& element : layout)
        offsets.push_back(element.offset);
    offsets.push_back(krNextVertexOffset(layout));
    return offsets;
}

// The LockBuffer calls of the record: offset, size and flags.
std::vector<std::array<uint32_t, 3>> EffectLocks(const EffectRendererRig& rig)
{
    std::vector<std::array<uint32_t, 3>> locks;
    // Only LockBuffer calls are kept, and args 0 to 2 hold the offset, the size and the flags.
    for (const gfx::CallRecord& call : RecordedCalls(*rig.video, {gfx::Call::LockBuffer}))
        locks.push_back({call.args[0], call.args[1], call.args[2]});
    return locks;
}

TEST(krEffectRenderersTest, LayoutsMatchTheWrittenVertices)
{
    // These offsets are the ones the particle test below reads: 44 for the corner texcoord, 52 for
    // gravity and roll, and 100 for the corner offset. The stride is 116.
    EXPECT_EQ(EffectLayoutOffsets(krFastParticleRenderer::VertexLayout()),
              (std::vector<uint16_t>{0, 12, 28, 44, 52, 68, 84, 100, 116}));
    EXPECT_EQ(EffectLayoutOffsets(krFastSparks::VertexLayout()),
              (std::vector<uint16_t>{0, 12, 28, 44, 52, 64, 76, 92, 104}));
    // Every byte of the written quad vertex read by exactly one element.
    std::vector<int> cover(sizeof(krQuadVertex) + 16, 0);
    for (const krVertexElement& element : krFastQuadRenderer::VertexLayout())
        for (int32_t b = 0; b < krVertexTypeSize(element.type); ++b)
            ++cover[size_t(element.offset + b)];
    for (size_t b = 0; b < cover.size(); ++b)
        EXPECT_EQ(cover[b], b < sizeof(krQuadVertex) ? 1 : 0) << "byte " << b;
}

TEST(krEffectRenderersTest, AParticleIsWrittenOnceIntoItsSlotWithoutOverwritingDraws)
{
    EffectRendererRig rig;
    krFastParticleRenderer particles{NoRunningGame()};
    particles.Init(8);
    particles.SetFadeTexture(krString(u"Textures\\Fade.KRT"));
    krParticleRecord p;
    p.lifetime = 100000;
    for (int i = 0; i < 3; ++i)
        particles.AddParticle(p);
    // The zero step time still advances the clock by 8 on each update at multiplier 1, so 60
    // updates give 60 × 8 = 480.
    krUpdateData step{};
    step.speedMultiplier = 1;
    for (int i = 0; i < 60; ++i)
        particles.Update(step);
    ASSERT_EQ(particles.GetClock(), 480u);
    p = {};
    const float position[4] = {1, 2, 3, 9};
    std::copy_n(position, 4, p.worldPosition);
    p.fadeCurve = 3.5f;
    p.lifetime = 960;
    p.size[0] = 2.0f;
    p.size[1] = 1.0f;
    p.textureExtent[0] = 0.5f;
    p.textureExtent[1] = 0.25f;
    const float gravity[3] = {0, -9, 0}, velocity[3] = {4, 5, 6};
    std::copy_n(gravity, 3, p.gravity);
    std::copy_n(velocity, 3, p.velocity);
    p.rollStart = 0.75f;
    p.rollSpeed = -1.5f;
    rig.video->GetDevice()->GetRecorder().Clear();
    // The three earlier particles fill slots 0 to 2, so this one takes slot 3. With four vertices
    // a slot it starts at vertex 12, and only those 4 × 116 bytes are locked, without discarding
    // what earlier draws still use.
    particles.AddParticle(p);

    // 2.2360682 is √(2² + 1²), the diagonal of the 2 by 1 size.
    EXPECT_FLOAT_EQ(particles.GetRing()[3].cullRadius, 2.2360682f);
    EXPECT_EQ(EffectLocks(rig),
              (std::vector<std::array<uint32_t, 3>>{{12 * 116, 4 * 116, gfx::LockFlags::NoOverwrite}}));
    const uint8_t* slot = EffectVertexBytes(particles.GetGeometry().GetVertexBuffer()) + 12 * 116;
    // Each corner holds a texcoord from the 0.5 by 0.25 extent and an offset of ±2 by ±1 from the
    // size. The texcoord v is 0.25 where the y offset is -1.
    const float corners[4][4] = {{0, 0.25f, -2, -1}, {0, 0, -2, 1}, {0.5f, 0.25f, 2, -1}, {0.5f, 0, 2, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t* v = slot + i * 116;
        EXPECT_EQ(EffectFloats(v, 0, 3), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(EffectFloats(v, 44, 2), (std::vector<float>{corners[i][0], corners[i][1]})) << i;
        // Gravity with the start roll, velocity with the roll speed.
        EXPECT_EQ(EffectFloats(v, 52, 8), (std::vector<float>{0, -9, 0, 0.75f, 4, 5, 6, -1.5f})) << i;
        // Read as seconds, 1.0 and 2.0 match the birth clock of 480 and the lifetime of 960 at the
        // 480 ticks a second the first loop measured.
        EXPECT_EQ(EffectFloats(v, 84, 4), (std::vector<float>{1.0f, 0.4375f, 0.5f, 2.0f}));
        EXPECT_EQ(EffectFloats(v, 100, 2), (std::vector<float>{corners[i][2], corners[i][3]})) << i;
    }
    // Six indices a slot put slot 3 at index 18. They form two triangles over vertices 12 to 15.
    EXPECT_EQ(EffectIndices(particles.GetGeometry().GetIndexBuffer(), 18, 6),
              (std::vector<uint32_t>{12, 13, 14, 13, 15, 14}));
}

TEST(krEffectRenderersTest, QuadsCountStepsWhateverTheMultiplierAndWriteTheirFullVertex)
{
    EffectRendererRig rig;
    krFastQuadRenderer quads{NoRunningGame()};
    quads.Init(4);
    krUpdateData step{};
    step.speedMultiplier = 2;
    // The quad clock adds one per update even at multiplier 2, so the quad below is born at clock
    // 1.
    krSendMessage<krUpdate>(quads, step);
    ASSERT_EQ(quads.GetClock(), 1u);
    krQuadRecord q;
    q.position[3] = 7.0f;
    q.velocity[3] = 5.0f;
    q.lifetime = 60;
    q.rollAxis[2] = -1.0f;
    quads.AddQuad(q);
    for (int i = 0; i < 60; ++i)
        krSendMessage<krUpdate>(quads, step);
    // A quad with a lifetime of 60 lives through clock 61 inclusive and is gone at 62.
    EXPECT_EQ(quads.GetRing().Size(), 1u) << "at birth + 60 it still lives";
    krSendMessage<krUpdate>(quads, step);
    EXPECT_EQ(quads.GetRing().Size(), 0u) << "retired by the step to birth + 61";

    const uint8_t* v = EffectVertexBytes(quads.GetGeometry().GetVertexBuffer());
    EXPECT_EQ(EffectFloats(v, 12, 1)[0], 7.0f);
    EXPECT_EQ(EffectFloats(v, 88, 1)[0], 5.0f) << "the spare value";
    // Birth at clock 1 and a lifetime of 60 come out as 1/60 s and 1 s, one step being 1/60 of a
    // second.
    EXPECT_FLOAT_EQ(EffectFloats(v, 96, 1)[0], 1.0f / 60.0f) << "birth in seconds";
    EXPECT_EQ(EffectFloats(v, 108, 1)[0], 1.0f) << "lifetime in seconds";
    EXPECT_EQ(EffectFloats(v, 128, 4), (std::vector<float>{0, 0, -1, 0}));
}

TEST(krEffectRenderersTest, ASparkIsATenPointRibbonBoundedByItsTrail)
{
    EffectRendererRig rig;
    krFastSparks sparks(rig.game);
    sparks.Init(4);
    sparks.SetTexture(krString(u"Textures\\Fade.KRT"));
    sparks.SetShader(krString(u"krSpark.KRS"));
    krUpdateData step{};
    // The sparks' clock is in seconds: one step of 10 puts it at 10 before any spark is added.
    step.stepTime = 10.0f;
    sparks.Update(step);
    krSparkRecord s;
    s.timeOffset = 0.9f;
    s.lifetime = 2.0f;
    s.width = 0.25f;
    s.fadeStart = 0.3f;
    s.fadeSpeed = 4.0f;
    sparks.AddSpark({});
    sparks.AddSpark(s);
    // The empty spark takes slot 0, so s begins at vertex 20. Each spark is ten points with two
    // sides each, at 104 bytes a vertex.
    const uint8_t* ribbon = EffectVertexBytes(sparks.GetGeometry().GetVertexBuffer()) + 20 * 104;
    const std::pair<int, std::vector<float>> points[] = {
        {0, {0.0f, 9.1f, 1.1f}}, {3, {0.25f, 9.4f, 1.4f}}, {9, {1.0f, 10.0f, 2.0f}}};
    for (const auto& [i, expected] : points)
        for (int side = 0; side < 2; ++side)
        {
            const uint8_t* v = ribbon + (2 * i + side) * 104;
            EXPECT_EQ(EffectFloats(v, 44, 2), (std::vector<float>{float(side), expected[0]})) << i;
            const std::vector<float> times = EffectFloats(v, 76, 4);
            // The first time runs in tenths from 9.1 (clock 10 less timeOffset 0.9) up to 10. The
            // fourth is that time less 8: 1.1, 1.4 and 2.0.
            EXPECT_NEAR(times[0], expected[1], 1e-5f) << i;
            EXPECT_EQ(times[1], 0.3f);
            EXPECT_EQ(times[2], 4.0f);
            EXPECT_NEAR(times[3], expected[2], 1e-5f) << i;
            // The two sides of the ribbon lie at ±0.25, the spark's width.
            EXPECT_EQ(EffectFloats(v, 92, 3), (std::vector<float>{side ? 0.25f : -0.25f, 0, 0}));
        }
    // Nine segments of six indices give 54 per spark. Index 66 is segment 2 of spark 1, whose
    // vertices are 24 to 27.
    EXPECT_EQ(EffectIndices(sparks.GetGeometry().GetIndexBuffer(), 54 + 12, 6),
              (std::vector<uint32_t>{24, 25, 26, 25, 27, 26}));
    krShaderParamEntry* tex0 = nullptr;
    const uint32_t tex0Id = krShaderParams::IdOf(krString(u"Tex0"));
    EXPECT_FALSE(sparks.GetShader()->FindById(tex0Id, &tex0))
        << "a texture given before the shader is dropped";
    sparks.SetTexture(krString(u"Textures\\Fade.KRT"));
    ASSERT_TRUE(sparks.GetShader()->FindById(tex0Id, &tex0));
    EXPECT_NE(tex0->GetTexture(), nullptr);

    krSparkRecord thrown;
    const float velocity[3] = {10, 10, 0};
    std::copy_n(velocity, 3, thrown.velocity);
    thrown.gravity[1] = -10.0f;
    thrown.timeOffset = 1.0f;
    thrown.width = 0.25f;
    sparks.AddSpark(thrown);
    // For the thrown spark x = 10t and y = 10t − 5t². The box is the path over t from 0.5 to 1.5,
    // where x runs 5 to 15 and y runs 3.75 up to its peak of 5 at t = 1, widened by 0.25 on each
    // axis.
    const krBox box = sparks.GetSparkBounds(2, 0.5f);
    EXPECT_EQ((std::vector<float>{box.center.x, box.center.y, box.center.z}),
              (std::vector<float>{10, 4.375f, 0}));
    EXPECT_EQ((std::vector<float>{box.halfExtents.x, box.halfExtents.y, box.halfExtents.z}),
              (std::vector<float>{5.25f, 0.875f, 0.25f}));
    // With 1.0 the peak at t = 1 is an end of the span, y covers 0 to 5, and the half height is
    // just 2.5 plus the width.
    EXPECT_EQ(sparks.GetSparkBounds(2, 1.0f).halfExtents.y, 2.5f + 0.25f)
        << "a turning point at an end adds nothing";

    rig.video->GetDevice()->GetRecorder().Clear();
    krRenderContext pass = rig.Pass();
    // With no camera all three sparks go into one draw of 3 × 54 indices over 3 × 20 vertices.
    pass.camera = nullptr;
    sparks.Render(pass);
    ASSERT_EQ(rig.Draws().size(), 1u);
    EXPECT_EQ(rig.Draws()[0].elementCount, 3u * 54u);
    EXPECT_EQ(rig.Draws()[0].numVertices, 3u * 20u);

    // Strictly past the end only.
    krFastSparks timed(rig.game);
    timed.Init(4);
    krSparkRecord brief;
    brief.lifetime = 0.5f;
    timed.AddSpark(brief);
    step.stepTime = 0.25f;
    timed.Update(step);
    // Two 0.25 steps bring the age to exactly the lifetime of 0.5. The spark survives and leaves
    // only on the third step.
    timed.Update(step);
    EXPECT_EQ(timed.GetRing().Size(), 1u);
    timed.Update(step);
    EXPECT_EQ(timed.GetRing().Size(), 0u);
}

TEST(krEffectRenderersTest, ScreenParticleColoursCornersAndWorld)
{
    krScreenParticleRecord p;
    p.lifetime = 2.0f;
    p.fadeStart = 0.25f;
    p.fadeLength = 0.5f;
    const float colour0[4] = {1, 0, 0, 1};
    const float colour1[4] = {0, 0, 1, 1};
    std::copy_n(colour0, 4, p.colour0);
    std::copy_n(colour1, 4, p.colour1);
    // The fade start and length scale with the lifetime of 2: the fade starts at 0.5 s and takes 1
    // s. At 1.0 the colour is halfway, and 127.5 packs as 0x7F.
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 0.5f), 0xFFFF0000u);
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 1.0f), 0xFF7F007Fu);
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 9.0f), 0xFF0000FFu);
    p.fadeLength = 0.0f;
    // With no length the colour jumps to colour1 at 0.5 s itself, and 0.25 s is still before the
    // start.
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 0.5f), 0xFF0000FFu) << "no length: faded at its start";
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 0.25f), 0xFFFF0000u);
    const float bright[4] = {2, -1, 0.5f, 1};
    std::copy_n(bright, 4, p.colour0);
    // The channels 2, -1 and 0.5 clamp to 0xFF, 0x00 and 0x7F.
    EXPECT_EQ(krScreenParticleRenderer::FadedColour(p, 0.0f), 0xFFFF007Fu)
        << "channels clamped before packing";

    krScreenParticleRecord turned;
    turned.size[0] = 0.2f;
    turned.size[1] = 0.1f;
    turned.roll = std::numbers::pi_v<float> / 2.0f;
    float corners[4][2];
    // The half sizes are 0.1 by 0.05. A quarter turn swaps them, so the corners reach ±0.05 on x
    // and ±0.1 on y.
    krScreenParticleRenderer::Corners(turned, 0.0f, corners);
    const float expected[4][2] = {{0.05f, -0.1f}, {-0.05f, -0.1f}, {0.05f, 0.1f}, {-0.05f, 0.1f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i][0], expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(corners[i][1], expected[i][1], 1e-6f) << i;
    }

    // At 16:9 one or three players give 2 × 9/16 = 1.125 on x and two players give 2.25. Zero
    // players give 1 with a diagonal of 1 instead of 2.
    const std::pair<int32_t, float> players[] = {{1, 1.125f}, {2, 2.25f}, {3, 1.125f}, {0, 1.0f}};
    for (const auto& [n, x] : players)
    {
        float world[12];
        krScreenParticleRenderer::WorldMatrix(n, 16.0f / 9.0f, world);
        const float diagonal = n > 0 ? 2.0f : 1.0f;
        EXPECT_EQ((std::vector<float>{world[0], world[5], world[10], world[3]}),
                  (std::vector<float>{x, diagonal, diagonal, 0.0f}))
            << n << " players";
    }
}

TEST(krEffectRenderersTest, ScreenParticleBlocksDiscardOnlyWhenTheyDoNotFitBehindTheLast)
{
    EffectRendererRig rig;
    krScreenParticleRenderer screen(rig.game);
    screen.Init(4);
    screen.SetShader(krString(u"krScreenParticle.KRS"));
    screen.SetTexture(krString(u"Textures\\Fade.KRT"));
    krScreenParticleRecord p;
    p.lifetime = 10.0f;
    screen.AddParticle(p);
    screen.AddParticle(p);
    rig.video->GetDevice()->GetRecorder().Clear();
    krRenderContext pass = effectrows::ScreenParticleGroup();
    for (int frame = 0; frame < 2; ++frame)
        screen.Render(pass);
    const uint32_t keep = gfx::LockFlags::NoOverwrite;
    const uint32_t discard = gfx::LockFlags::Discard;
    // Vertices (28 bytes) then indices (2 bytes) each frame; the second block ends exactly at the end.
    EXPECT_EQ(EffectLocks(rig),
              (std::vector<std::array<uint32_t, 3>>{
                  {0, 8 * 28, keep}, {0, 12 * 2, keep}, {0, 8 * 28, discard}, {0, 12 * 2, discard}}));
    ASSERT_EQ(rig.Draws().size(), 2u);
    EXPECT_EQ(rig.Draws()[1].elementCount, 12u);
    // After the second frame the vertex handle stands at 8. The second particle's indices are its
    // vertices 4, 5, 7 and 4, 7, 6.
    EXPECT_EQ(screen.GetVertexHandle()->Position, 8);
    EXPECT_EQ(EffectIndices(screen.GetIndexHandle()->IndexBuffer.get(), 6, 6),
              (std::vector<uint32_t>{4, 5, 7, 4, 7, 6}));
}
} // namespace
