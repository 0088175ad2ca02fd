// The demo's crate: its explosion takes the crate mesh of the global effect's
// "CrateBurst" and throws the four walls outward and up, leaving the floor.
#include "game/fx/mesh/krExplodingMesh.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Reads a demo data file whole and in binary, so line ends stay as written; a stream that failed
// to open yields an empty string.
std::string DemoCrateFile(const char* path)
{
    std::ifstream in(krSourcePath(std::string("demo/data/") + path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DemoCrateBurst, TheCratesWallsFlyApartAndItsFloorStays)
{
    MeshEffectRig rig;
    // The crate mesh is built in memory and written in the mesh file format, then stored under the
    // model path the demo's effects read.
    const std::vector<uint8_t> crate = meshfile::WriteMesh(meshfile::CrateBurstMesh("Debris.KRS"));
    rig.Put("Models\\CrateBurst.KRM", std::string(crate.begin(), crate.end()));
    rig.Put("FX\\Global.xml", DemoCrateFile("Misc/GlobalFX.xml"));
    // The global effect file is spawned before CrateExplode, so what it defines is in place when
    // the explosion is read.
    rig.Spawn("FX\\Global.xml", {}, false);
    rig.Put("FX\\CrateExplode.XML", DemoCrateFile("FX/CrateExplode.XML"));
    rig.Spawn("FX\\CrateExplode.XML", {100.0f, 0.0f, 50.0f, 0.0f});
    // One step is enough for the explosion to make its single exploding mesh, with four flying
    // pieces.
    rig.Step(1.0f / 60.0f);
    const std::vector<krExplodingMesh*> bursts = rig.All<krExplodingMesh>();
    ASSERT_EQ(bursts.size(), 1u);
    const krExplodingMesh& burst = *bursts[0];
    ASSERT_EQ(burst.GetPieces().size(), 4u);
    // Thirty more steps of 1/60 s, half a second in all, give the boards time to move.
    for (int step = 0; step < 30; ++step)
        rig.Step(1.0f / 60.0f);
    for (const krExplodingMesh::Piece& piece : burst.GetPieces())
    {
        SCOPED_TRACE(piece.subMesh->name.ToUtf8());
        EXPECT_TRUE(piece.subMesh->name.StartsWithW(u"Board_"));
        // Outward from the crate's middle, and up.
        const krVertex& at = piece.subMesh->position;
        EXPECT_GT(std::abs(at.x) + std::abs(at.z), 9.75f + 1.0f);
        EXPECT_GT(at.y, 7.5f);
    }
    // Sub-mesh 0 is the floor, which does not fly: after the half second it keeps its name and its
    // height of 0.25.
    EXPECT_EQ(burst.GetMesh()->GetSubMesh(0)->name.ToUtf8(), "RUIN_base");
    EXPECT_FLOAT_EQ(burst.GetMesh()->GetSubMesh(0)->position.y, 0.25f);
}
} // namespace
