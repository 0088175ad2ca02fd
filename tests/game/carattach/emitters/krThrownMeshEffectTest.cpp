// An effect file throws meshes through the real tables: the global effect's
// mesh container, the effect's MeshEmitter and SphereMeshEmitter elements made
// into entity emitters whose kinds come from the registered mesh-object kinds.
#include "game/carattach/emitters/krPhysicsMesh.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The kinds are registered while the test lives.
class krThrownMeshEffectTest : public AttachTest
{
};

// The MeshEmitter element carries a TTL attribute of 0.3 and also a TTL child of 2 to 3; a quarter
// second after the spawn the test expects three emitter meshes in all and exactly one sphere
// physics mesh.
TEST_F(krThrownMeshEffectTest, AnEffectFileThrowsDebrisOfBothKinds)
{
    MeshEffectRig rig;
    ASSERT_NE(rig.Debris(), nullptr);
    rig.Put("FX\\CrateExplode.XML", R"(<FX>
        <MeshEmitter Container="Debris" SpawnFreq0="8" SpawnFreq1="8" TTL="0.3">
          <Vel Emitter="Sphere" Min="2" Max="4"/><Gravity y="-9.8"/><TTL Min="2" Max="3"/>
        </MeshEmitter>
        <SphereMeshEmitter Container="Debris" TTL="0.1"><TTL Min="2" Max="2"/></SphereMeshEmitter>
      </FX>)");
    rig.Spawn("FX\\CrateExplode.XML", {5, 0, 0, 0});
    rig.Step(0.25f);
    const std::vector<krEmitterMesh*> thrown = rig.All<krEmitterMesh>();
    ASSERT_EQ(thrown.size(), 3u);
    // At least 2, so the life of a thrown mesh comes from the TTL child's range and not from the
    // element's TTL attribute of 0.3.
    EXPECT_GE(thrown[0]->life, 2.0f);
    EXPECT_FLOAT_EQ(thrown[0]->gravity.y, -9.8f);
    EXPECT_EQ(rig.All<krPhysicsMesh<krSphereGeometry>>().size(), 1u);
}

// Reads the whole file under demo/data into a string; binary mode keeps the bytes as they are. If
// the file cannot be opened, the stream fails and the string comes back empty.
std::string DemoDebrisFile(const char* path)
{
    std::ifstream in(krSourcePath(std::string("demo/data/") + path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(krThrownMeshEffectTest, TheDemoCrateThrowsTheGlobalDebris)
{
    MeshEffectRig rig;
    rig.Put("Misc\\GlobalFX.xml", DemoDebrisFile("Misc/GlobalFX.xml"));
    rig.Put("FX\\CrateExplode.XML", DemoDebrisFile("FX/CrateExplode.XML"));
    rig.Put("FX\\Ember.XML", DemoDebrisFile("FX/Ember.XML"));
    rig.PutDemoMeshes();
    // The global effect is spawned before the crate, with false as the third argument, so that its
    // debris container is there when the crate effect throws into it.
    rig.Spawn("Misc\\GlobalFX.xml", {}, false);
    rig.Spawn("FX\\CrateExplode.XML");
    for (int step = 0; step < 30; ++step)
        rig.Step(1.0f / 60.0f);
    EXPECT_GE(rig.All<krEmitterMesh>().size(), 8u);
    EXPECT_GE(rig.All<krPhysicsMesh<krSphereGeometry>>().size(), 3u);
    // No "not found" line: every file and mesh that the demo effects name has been put in memory.
    EXPECT_EQ(rig.console.Count(u"not found"), 0);
}

} // namespace
