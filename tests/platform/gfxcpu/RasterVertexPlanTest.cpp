// The vertex stage keeps what it found in a declaration for the draws that
// follow; a draw with another declaration, or other states, finds it again.
#include "RasterTestSupport.h"

namespace gfx
{
using rastertest::Canvas;

namespace
{

// Six floats a vertex: position x, y and a colour, in either order.
struct PlanVertex
{
    // Six floats, 24 bytes a vertex; the two layouts below put position and colour at different
    // offsets in it.
    float v[6];
};

// Position (two floats) at 0, colour (four floats) at 8.
const VertexElement kPositionFirst[] = {
    {0, 0, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::Position), 0},
    {0, 8, uint8_t(DeclType::Float4), 0, uint8_t(DeclUsage::Color), 0},
    kDeclEnd,
};
// Colour at 0, position at 16: the same bytes read in the other order.
const VertexElement kColourFirst[] = {
    {0, 0, uint8_t(DeclType::Float4), 0, uint8_t(DeclUsage::Color), 0},
    {0, 16, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::Position), 0},
    kDeclEnd,
};

// Builds a new declaration on each call, packs four corners spanning y 4 to 28 between left and
// right in that layout's order, and draws them as two indexed triangles.
void DrawPlanQuad(Canvas& c, const VertexElement* layout, float left, float right, const float colour[4])
{
    Ref<VertexDeclaration> declaration;
    ASSERT_EQ(c->CreateVertexDeclaration(layout, declaration), Result::Ok);
    c->SetVertexDeclaration(declaration.Get());
    // The layout is recognised by pointer, so only kColourFirst itself selects colour-first
    // packing.
    const bool colourFirst = layout == kColourFirst;
    std::vector<PlanVertex> v;
    const float corners[4][2] = {{left, 4}, {left, 28}, {right, 28}, {right, 4}};
    for (const auto& corner : corners)
    {
        PlanVertex p{};
        float* position = colourFirst ? p.v + 4 : p.v;
        float* rgba = colourFirst ? p.v : p.v + 2;
        position[0] = corner[0], position[1] = corner[1];
        std::copy_n(colour, 4, rgba);
        v.push_back(p);
    }
    // Triangles (0, 2, 1) and (0, 3, 2) cover the rectangle from corner 0 at the top left.
    const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
    EXPECT_EQ(c->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::Index16,
                                        v.data(), sizeof(PlanVertex)),
              Result::Ok);
}

} // namespace

TEST(RasterVertexPlan, FollowsTheDeclarationBetweenDraws)
{
    Canvas c(64, 32);
    c.Clear(rastertest::kBlack);
    // Positions are given in pixels; the world transform maps them to clip space, as both
    // declarations use untransformed positions.
    c->SetTransform(TransformType::World, rastertest::ScreenToClip(64, 32));
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1};
    DrawPlanQuad(c, kPositionFirst, 2, 18, red);
    // The third draw passes only if the vertex stage reads the position-first layout again after
    // this colour-first one.
    DrawPlanQuad(c, kColourFirst, 22, 40, blue);
    DrawPlanQuad(c, kPositionFirst, 44, 62, green);
    EXPECT_EQ(c.Pixel(10, 16), 0xFFFF0000u);
    EXPECT_EQ(c.Pixel(30, 16), 0xFF0000FFu);
    EXPECT_EQ(c.Pixel(50, 16), 0xFF00FF00u);
    // x = 20 lies in the gap between red (2 to 18) and blue (22 to 40) and keeps the clear colour.
    EXPECT_EQ(c.Pixel(20, 16), rastertest::kBlack);
}

} // namespace gfx
