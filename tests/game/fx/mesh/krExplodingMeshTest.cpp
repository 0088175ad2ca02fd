// The exploding mesh: which pieces fly, how they move and turn in the mesh's
// axes, what a copy and a second scene entry keep, and meshes and settings it
// cannot use.
#include "game/fx/mesh/krExplodingMesh.h"
#include "tests/game/fx/core/krElementReading.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes a mesh file of box pieces under the container "Crate" and builds exploding meshes that
// read it.
struct ExplodingMeshRig : MeshEffectRig
{
    // The container "Crate" of one mesh made of these pieces (named, centred at x).
    void Crate(const std::vector<std::pair<std::string, float>>& pieces, const std::string& properties = "")
    {
        std::vector<meshfile::Piece> boxes;
        // Each piece is a box centred at (x, 0, 0) with an extent of 0.5 on each axis.
        for (const auto& [name, x] : pieces)
            boxes.push_back({name, {x, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.0f}});
        meshfile::MeshLayout layout = meshfile::PiecesMesh(boxes, "Debris.KRS");
        // The same property text goes to every sub-mesh, so one string sets the scales of all
        // pieces.
        for (meshfile::SubMesh& sub : layout.subMeshes)
            sub.properties = properties;
        const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
        Put("Models\\Crate.KRM", std::string(bytes.begin(), bytes.end()));
        // The container named Crate is declared over the file just written, which Explode's
        // elements then name.
        Debris(R"(Name="Crate" FileName="Models\Crate.KRM")");
    }
    // A mesh read from the element text and put into the scene.
    krExplodingMesh* Explode(const std::string& text)
    {
        auto meshOwned = std::make_unique<krExplodingMesh>(game);
        auto* mesh = meshOwned.get();
        ReadElementsInto(*mesh, text);
        // An identity placement, so the pieces' positions in the mesh's axes are also their world
        // positions.
        krUpdateOrientationData placement{};
        placement.transform = krMatrix34::Identity;
        krSendMessage<krUpdateOrientation>(*mesh, placement);
        scene.AddEntity(std::move(meshOwned));
        return mesh;
    }
    // Sends manual updates to this mesh alone rather than broadcasting through the scene.
    static void Advance(krExplodingMesh& mesh, float step, int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            krManualUpdateData update{step};
            krSendMessage<krManualUpdate>(mesh, update);
        }
    }
};

// Names of the flying pieces in order, each followed by ';'.
std::string Names(const krExplodingMesh& mesh)
{
    std::string names;
    for (const krExplodingMesh::Piece& piece : mesh.GetPieces())
        names += piece.subMesh->name.ToUtf8() + ";";
    return names;
}
} // namespace

TEST(ExplodingMesh, RuinsStayAndGravityMovesTheOthersInExplicitSteps)
{
    ExplodingMeshRig rig;
    rig.Crate({{"ruin_wall", 0.0f}, {"Ruins", 1.0f}, {"Wall_ruin", 2.0f}, {"Board", 3.0f}});
    krExplodingMesh* mesh = rig.Explode(R"(<ExplodingMesh Container="Crate"><Gravity y0="-9.81" y1="-9.81"/>
        </ExplodingMesh>)");
    // "ruin_wall" and "Ruins" start with ruin in either case and stay; "Wall_ruin", which only
    // contains it, flies.
    EXPECT_EQ(Names(*mesh), "Wall_ruin;Board;");
    // Position moves by the old velocity before gravity adds to it: after step 1 the height is
    // still 0 and the velocity -0.981, then -0.0981, -0.2943, -0.5886 and -0.981 after steps 2 to
    // 5.
    const float expected[] = {-0.0981f, -0.2943f, -0.5886f, -0.9810f};
    // The first step is taken outside the loop, since its height of 0 is not checked.
    ExplodingMeshRig::Advance(*mesh, 0.1f, 1);
    for (int32_t n = 2; n <= 5; ++n)
    {
        ExplodingMeshRig::Advance(*mesh, 0.1f, 1);
        for (const krExplodingMesh::Piece& piece : mesh->GetPieces())
            EXPECT_NEAR(piece.subMesh->position.y, expected[n - 2], 1e-5f) << n;
    }
    // The ruins did not move.
    const krMeshInterface* shown = mesh->GetMesh();
    ASSERT_NE(shown, nullptr);
    // Sub-meshes 0 and 1 are the two ruins.
    EXPECT_FLOAT_EQ(shown->GetSubMesh(0)->position.y, 0.0f);
    EXPECT_FLOAT_EQ(shown->GetSubMesh(1)->position.y, 0.0f);
}

TEST(ExplodingMesh, SpinAndThrowFollowTheRangesAndTheirScales)
{
    const krVertex axis = krExplodingMesh::SpinAxis();
    EXPECT_NEAR(axis.x, -0.56169152f, 1e-7f);
    EXPECT_NEAR(axis.y, -0.47124666f, 1e-7f);
    EXPECT_NEAR(axis.z, 0.68002129f, 1e-7f);

    ExplodingMeshRig rig;
    // "LVelScale" that is no number reads 0: no outward throw, but the added
    // velocity; "AVelScale" doubles the spin.
    rig.Crate({{"Left", -2.0f}, {"Centre", 0.0f}}, "LVelScale abc\r\nAVelScale 2\r\n");
    krExplodingMesh* mesh = rig.Explode(R"(<ExplodingMesh Container="Crate">
        <VelocityScale x0="3" x1="3"/><VelocityAdd z0="5" z1="5"/>
        <AngularVelocityScale x0="1" x1="1" y0="1" y1="1" z0="1" z1="1"/></ExplodingMesh>)");
    ASSERT_EQ(mesh->GetPieces().size(), 2u);
    for (const krExplodingMesh::Piece& piece : mesh->GetPieces())
    {
        EXPECT_FLOAT_EQ(piece.velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(piece.velocity.z, 5.0f);
        // The spin is the fixed axis times the AngularVelocityScale of 1 and the AVelScale of 2,
        // so 2 × 0.680 on z.
        EXPECT_NEAR(piece.angularVelocity.z, 2.0f * axis.z, 1e-6f);
    }
    // Two steps of 0.5 s at a velocity of 5 on z, with no gravity, move the left piece 5 along z
    // and leave it at x = -2.
    ExplodingMeshRig::Advance(*mesh, 0.5f, 2);
    const krSubMesh& left = *mesh->GetPieces()[0].subMesh;
    EXPECT_NEAR(left.position.z, 5.0f, 1e-5f);
    EXPECT_NEAR(left.position.x, -2.0f, 1e-5f);
    // Turned by the spin: a unit quaternion away from the identity.
    EXPECT_LT(left.rotation.w, 0.99f);
    EXPECT_NEAR(left.rotation.x * left.rotation.x + left.rotation.y * left.rotation.y +
                    left.rotation.z * left.rotation.z + left.rotation.w * left.rotation.w,
                1.0f, 1e-4f);
}

TEST(ExplodingMesh, CopiesTakeSettingsOnlyAndASecondEntryStartsAfresh)
{
    ExplodingMeshRig rig;
    rig.Crate({{"A", 1.0f}, {"B", 2.0f}});
    krExplodingMesh* mesh =
        rig.Explode(R"(<ExplodingMesh Container="Crate"><Gravity y0="-1" y1="-1"/></ExplodingMesh>)");
    ASSERT_EQ(mesh->GetPieces().size(), 2u);
    // Clone gives the base type; it is cast back to read the exploding mesh's own fields.
    std::unique_ptr<krExplodingMesh> copy(static_cast<krExplodingMesh*>(mesh->Clone().release()));
    // A copy keeps the settings and the container, but has no mesh, pieces or instances of its
    // own.
    EXPECT_EQ(copy->GetMesh(), nullptr);
    EXPECT_TRUE(copy->GetPieces().empty());
    EXPECT_TRUE(copy->GetInstances().empty());
    EXPECT_FLOAT_EQ(copy->gravity.min.y, -1.0f);
    EXPECT_NE(copy->container.Resolve(rig.game), nullptr);
    // After the mesh is taken out and added back, it again has two pieces, the first pointing at
    // sub-mesh 0 of the mesh it now shows.
    rig.scene.AddEntity(rig.scene.TakeEntity(mesh, false));
    ASSERT_EQ(mesh->GetPieces().size(), 2u);
    EXPECT_EQ(mesh->GetPieces()[0].subMesh, mesh->GetMesh()->GetSubMesh(0));
    // Stepping after the second entry only has to run.
    ExplodingMeshRig::Advance(*mesh, 0.1f, 3);
}

TEST(ExplodingMesh, MeshesItCannotUseThrowNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, float>> pieces;
        const char* element;
        // Whether a mesh is shown at all; only the missing container leaves none.
        bool shown;
    } cases[] = {
        {"no container", {{"A", 1.0f}}, R"(<ExplodingMesh Container="Nowhere"/>)", false},
        {"no sub-meshes", {}, R"(<ExplodingMesh Container="Crate"/>)", true},
        {"only ruins", {{"RUIN_a", 1.0f}, {"ruin_b", 2.0f}}, R"(<ExplodingMesh Container="Crate"/>)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExplodingMeshRig rig;
        rig.Crate(c.pieces);
        krExplodingMesh* mesh = rig.Explode(c.element);
        // No case gives a flying piece, and advancing such a mesh still has to run.
        EXPECT_TRUE(mesh->GetPieces().empty());
        EXPECT_EQ(mesh->GetMesh() != nullptr, c.shown);
        ExplodingMeshRig::Advance(*mesh, 0.1f, 2);
    }
}
