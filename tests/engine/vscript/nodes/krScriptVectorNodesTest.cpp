/*
 * Loads single script vector and matrix nodes through LoadFedNode, feeds their input pins by
 * index, reads their named outputs and checks them against hand-worked values. VertexNear compares
 * all four components, so each expected vertex states the w the node gives; arithmetic, transform
 * and combine nodes give w 0 whatever w their inputs carry. The two constant 90-degree turns are
 * shared by the transform, product, interpolation and combine tests. The random-vector test
 * samples each node fifty times and checks only radius, plane and bounds, so it does not depend on
 * the random sequence.
 */
#include "tests/engine/vscript/nodes/krScriptFedNode.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{

using ScriptVectorNodesTest = ScriptTest;

// Matches only when each of x, y, z and w is within 1e-5 of the expected value; an expected w of 0
// is a real claim about the node's output, not a wildcard.
MATCHER_P(VertexNear, expected, "")
{
    return std::fabs(arg.x - expected.x) < 1e-5f && std::fabs(arg.y - expected.y) < 1e-5f &&
           std::fabs(arg.z - expected.z) < 1e-5f && std::fabs(arg.w - expected.w) < 1e-5f;
}

// Reads column `column` of `m`. For the constants below, column 0 of kTurnZ is (0, 1, 0), the
// image of the unit x axis.
krVertex Column(const krMatrix33& m, int column)
{
    return m.GetColumn(column);
}

// Rotations of 90 degrees about y and z, as the engine's matrices hold them.
constexpr krMatrix33 kTurnY{{{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}}};
// Row-major: multiplying kTurnZ by (1, 1, 1) gives row sums (0-1+0, 1+0+0, 0+0+1) = (-1, 1, 1),
// which the plain transform below expects; kTurnY sends (1, 0, 0) to (0, 0, -1).
constexpr krMatrix33 kTurnZ{{{0.0f, -1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};

// The inputs carry w 7 and 9, yet every expected result has w 0. Division by b = (1, 1, 1) leaves
// a's xyz unchanged, which is why Mul and Div expect the same values.
TEST_F(ScriptVectorNodesTest, VectorsCombineComponentByComponentWithWZero)
{
    const krVertex a{1.0f, 2.0f, 3.0f, 7.0f};
    const krVertex b{1.0f, 1.0f, 1.0f, 9.0f};
    const std::pair<const char*, krVertex> cases[] = {{"krScriptVectorAdd", {2.0f, 3.0f, 4.0f, 0.0f}},
                                                      {"krScriptVectorSub", {0.0f, 1.0f, 2.0f, 0.0f}},
                                                      {"krScriptVectorMul", {1.0f, 2.0f, 3.0f, 0.0f}},
                                                      {"krScriptVectorDiv", {1.0f, 2.0f, 3.0f, 0.0f}}};
    // Each class gets a freshly loaded node, so no pin value carries over from one operator to the
    // next.
    for (const auto& [className, result] : cases)
    {
        FedNode node = LoadFedNode(*this, className);
        node.Feed(0, a).Feed(1, b);
        EXPECT_THAT(node.Get<krVertex>("GetVector"), VertexNear(result)) << className;
    }

    // Only pins 0 and 1 are fed here, and the result equals the first vertex, so an unfed factor
    // on pin 2 acts as 0.
    FedNode lerp = LoadFedNode(*this, "krScriptVectorInterpolate");
    lerp.Feed(0, krVertex{1.0f, 2.0f, 3.0f, 5.0f}).Feed(1, krVertex{10.0f, 20.0f, 30.0f, 0.0f});
    EXPECT_THAT(lerp.Get<krVertex>("GetVector"), VertexNear(krVertex{1.0f, 2.0f, 3.0f, 0.0f}));
    // From the zero vector to (10, 20, 30) at 0.5 gives (5, 10, 15); pin 1 keeps the value fed
    // above.
    lerp.Feed(0, krVertex{}).Feed(2, 0.5f);
    EXPECT_THAT(lerp.Get<krVertex>("GetVector"), VertexNear(krVertex{5.0f, 10.0f, 15.0f, 0.0f}));
    // Unclamped, a factor of -1 would give (-10, -20, -30); the zero vector shows the factor is
    // clamped to 0.
    lerp.Feed(2, -1.0f);
    EXPECT_THAT(lerp.Get<krVertex>("GetVector"), VertexNear(krVertex{}));

    // Unlike the arithmetic nodes, the holder keeps the payload's w of 4 after SetY replaces only
    // y.
    FedNode holder = LoadFedNode(*this, "krScriptVector", XscPayload().Vector(1.0f, 2.0f, 3.0f, 4.0f));
    holder.Set("SetY", 8.0f);
    EXPECT_EQ(holder.Get<float>("GetY"), 8.0f);
    EXPECT_THAT(holder.Get<krVertex>("GetVector"), VertexNear(krVertex{1.0f, 8.0f, 3.0f, 4.0f}));
}

TEST_F(ScriptVectorNodesTest, TransformsApplyTheMatrixAndAnUnconnectedOneIsTheIdentity)
{
    const krVertex v{1.0f, 1.0f, 1.0f, 6.0f};
    XscBuilder unconnected;
    unconnected.ExportDataIn("Vector").ExportDataOut("Out", 1, 0);
    // The vector pin refers to export 0 and the matrix pin has no reference, so the transform runs
    // with nothing on its matrix input.
    unconnected.Node("krScriptVectorTransform33").Ref(0, 0).NoRef();
    krScriptMain& identity = Load(unconnected);
    // Binds the exported Vector input to read from v; the const_cast only matches the binding's
    // pointer type.
    identity.BindDataIn(krString(u"Vector"), &krScriptCopy16, const_cast<krVertex*>(&v));
    // With no matrix the vector passes through unchanged except that w 6 becomes 0.
    EXPECT_THAT(Read<krVertex>(identity, u"Out"), VertexNear(krVertex{1.0f, 1.0f, 1.0f, 0.0f}));

    FedNode plain = LoadFedNode(*this, "krScriptVectorTransform33");
    plain.Feed(0, v).Feed(1, kTurnZ);
    EXPECT_THAT(plain.Get<krVertex>("GetVector"), VertexNear(krVertex{-1.0f, 1.0f, 1.0f, 0.0f}));

    FedNode moved = LoadFedNode(*this, "krScriptVectorTransform34");
    // An identity rotation with translation (1, 2, 3) moves (1, 1, 1) to (2, 3, 4).
    moved.Feed(0, v).Feed(1, krMatrix34::FromRotation(krMatrix33::Identity, {1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_THAT(moved.Get<krVertex>("GetVector"), VertexNear(krVertex{2.0f, 3.0f, 4.0f, 0.0f}));

    FedNode held =
        LoadFedNode(*this, "krScriptMatrix34",
                    XscPayload().Matrix(krMatrix34::FromRotation(kTurnY, {4.0f, 5.0f, 6.0f, 9.0f}).m));
    // The translation was given w 9; GetTranslation reports w 0.
    EXPECT_THAT(held.Get<krVertex>("GetTranslation"), VertexNear(krVertex{4.0f, 5.0f, 6.0f, 0.0f}));
    // m[2][0] is -1 in kTurnY's third row, so the rotation is read back unchanged.
    EXPECT_EQ(held.Get<krMatrix33>("GetRotation").m[2][0], -1.0f);
}

// B x A applies A first.
TEST_F(ScriptVectorNodesTest, ProductsApplyTheFirstMatrixFirst)
{
    // The first matrix moves by (1, 0, 0); kTurnY then turns that offset to (0, 0, -1), which only
    // happens when pin 0 is applied before pin 1.
    FedNode product = LoadFedNode(*this, "krScriptMatrix34Mul");
    product.Feed(0, krMatrix34::FromRotation(krMatrix33::Identity, {1.0f, 0.0f, 0.0f, 0.0f}))
        .Feed(1, krMatrix34::FromRotation(kTurnY, {}));
    EXPECT_THAT(product.Get<krMatrix34>("GetMatrix").GetTranslation(),
                VertexNear(krVertex{0.0f, 0.0f, -1.0f, 0.0f}));

    FedNode turns = LoadFedNode(*this, "krScriptMatrix33Mul");
    turns.Feed(0, kTurnZ).Feed(1, kTurnY);
    // (1, 0, 0) turns to (0, 1, 0) about z, which the turn about y keeps.
    EXPECT_THAT(turns.Get<krMatrix33>("GetMatrix") * krVertex::UnitX,
                VertexNear(krVertex{0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST_F(ScriptVectorNodesTest, RotationsInterpolateAlongTheShorterArcAndClamp)
{
    // The square root of one half: the cosine and sine of 45 degrees, halfway from the identity to
    // the 90-degree turn.
    const float half = 0.70710677f;
    FedNode turn = LoadFedNode(*this, "krScriptMatrix33Interpolate");
    turn.Feed(0, krMatrix33::Identity).Feed(1, kTurnZ).Feed(2, 0.5f);
    const krMatrix33 between = turn.Get<krMatrix33>("GetMatrix");
    EXPECT_THAT((krVertex{between.m[0][0], between.m[0][1], between.m[0][2], between.m[0][3]}),
                VertexNear(krVertex{half, -half, 0.0f, 0.0f}));
    // A factor of 2 is clamped to 1, giving kTurnZ itself, whose column 0 is (0, 1, 0).
    turn.Feed(2, 2.0f);
    EXPECT_THAT(Column(turn.Get<krMatrix33>("GetMatrix"), 0), VertexNear(krVertex{0.0f, 1.0f, 0.0f, 0.0f}));

    FedNode move = LoadFedNode(*this, "krScriptMatrix34Interpolate");
    // Pin 0 is left unfed, so it contributes zero translation; 0.3 of the way to 10 along x gives
    // 3.
    move.Feed(1, krMatrix34::FromRotation(krMatrix33::Identity, {10.0f, 0.0f, 0.0f, 0.0f})).Feed(2, 0.3f);
    EXPECT_THAT(move.Get<krMatrix34>("GetMatrix").GetTranslation(),
                VertexNear(krVertex{3.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(ScriptVectorNodesTest, LookAtTurnsColumnTwoAlongTheDirection)
{
    FedNode look = LoadFedNode(*this, "krScriptMatrix33LookAt");
    // A direction along +z gives the identity, so the length of 5 does not matter.
    look.Feed(0, krVertex{0.0f, 0.0f, 5.0f, 0.0f});
    const krMatrix33 straight = look.Get<krMatrix33>("GetMatrix");
    for (int c = 0; c < 3; ++c)
        EXPECT_THAT(Column(straight, c), VertexNear(krMatrix33::Identity.GetColumn(c)));

    // A zero direction falls back to column 2 pointing along -z.
    look.Feed(0, krVertex{});
    EXPECT_THAT(Column(look.Get<krMatrix33>("GetMatrix"), 2), VertexNear(krVertex{0.0f, 0.0f, -1.0f, 0.0f}));

    // Straight up needs a different side axis; the three expected columns are (0, 0, -1), (-1, 0,
    // 0) and (0, 1, 0).
    look.Feed(0, krVertex{0.0f, 3.0f, 0.0f, 0.0f});
    const krMatrix33 up = look.Get<krMatrix33>("GetMatrix");
    EXPECT_THAT(Column(up, 0), VertexNear(krVertex{0.0f, 0.0f, -1.0f, 0.0f}));
    EXPECT_THAT(Column(up, 1), VertexNear(krVertex{-1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_THAT(Column(up, 2), VertexNear(krVertex{0.0f, 1.0f, 0.0f, 0.0f}));

    // A roll of 90 degrees turns the side axis onto the up axis.
    look.Feed(0, krVertex{0.0f, 0.0f, 1.0f, 0.0f}).Feed(1, 1.5707964f);
    EXPECT_THAT(Column(look.Get<krMatrix33>("GetMatrix"), 0), VertexNear(krVertex{0.0f, 1.0f, 0.0f, 0.0f}));

    FedNode combine = LoadFedNode(*this, "krScriptMatrix34Combine");
    // The translation's w of 4 comes back as 0, and m[0][2] of 1 is taken from kTurnY's first row.
    combine.Feed(0, kTurnY).Feed(1, krVertex{1.0f, 2.0f, 3.0f, 4.0f});
    const krMatrix34 pose = combine.Get<krMatrix34>("GetMatrix");
    EXPECT_THAT(pose.GetTranslation(), VertexNear(krVertex{1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(pose.m[0][2], 1.0f);
}

TEST_F(ScriptVectorNodesTest, RandomRingsAndSpheresKeepTheirRadius)
{
    FedNode ring = LoadFedNode(*this, "krScriptRandomVectorCircle");
    ring.Feed(0, 2.0f);
    FedNode ball = LoadFedNode(*this, "krScriptRandomVectorSphere");
    ball.Feed(0, 1.0f);
    FedNode box = LoadFedNode(*this, "krScriptRandomVectorBox");
    // Pin 0 is the box corner and pin 1 its extent, so x ranges over [1, 2], y is exactly 2 and z
    // ranges over [3, 4].
    box.Feed(0, krVertex{1.0f, 2.0f, 3.0f, 0.0f}).Feed(1, krVertex{1.0f, 0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 50; ++i)
    {
        const krVertex onRing = ring.Get<krVertex>("GetVector");
        EXPECT_EQ(onRing.y, 0.0f);
        EXPECT_NEAR(std::hypot(onRing.x, onRing.z), 2.0f, 1e-5f);
        EXPECT_NEAR(ball.Get<krVertex>("GetVector").Length(), 1.0f, 1e-5f);
        // The default passed to Get has w 7, so a node that wrote w would change it.
        const krVertex inBox = box.Get<krVertex>("GetVector", krVertex{0.0f, 0.0f, 0.0f, 7.0f});
        EXPECT_TRUE(inBox.x >= 1.0f && inBox.x <= 2.0f && inBox.y == 2.0f && inBox.z >= 3.0f &&
                    inBox.z <= 4.0f);
        // The fourth component is not written.
        EXPECT_EQ(inBox.w, 7.0f);
    }
}

} // namespace
