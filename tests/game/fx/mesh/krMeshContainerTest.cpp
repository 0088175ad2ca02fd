// Mesh containers: loading every file a pattern matches, the registry by
// name while in a scene, random copies, and patterns and files that are hostile.
#include "tests/game/fx/mesh/krMeshEffectRig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Marks a case whose mesh count is not checked, because "*" loads whatever the data root holds.
constexpr size_t kAny = ~size_t(0);

// A container of that game read from the attributes (name, value, ..., null),
// not in a scene.
std::unique_ptr<krMeshContainer> ReadContainer(krRunningGame& game, const char** attributes)
{
    // The attributes go straight to OnStartElement with no scene, so the container is not
    // registered by name until OnSceneAdd is called.
    auto container = std::make_unique<krMeshContainer>(game);
    krXmlParseContext context(*container);
    container->OnStartElement(context, "MeshContainer", attributes);
    return container;
}

TEST(krMeshContainerTest, APatternLoadsEveryMatchAndCopiesComeFromAll)
{
    MeshEffectRig rig;
    krMeshContainer* debris = rig.Debris();
    ASSERT_NE(debris, nullptr);
    ASSERT_EQ(debris->GetMeshes().size(), 3u);
    // Lookup ignores case, so "DEBRIS" finds the container named "Debris".
    EXPECT_EQ(krMeshContainer::Find(rig.game, krString(u"DEBRIS")), debris);
    std::set<const krMeshData*> seen;
    // Forty random copies are expected to reach all three meshes; the set is keyed by mesh data,
    // so copies of one mesh count once.
    for (int i = 0; i < 40; ++i)
    {
        std::unique_ptr<krMesh> copy = debris->CreateRandomMesh();
        ASSERT_NE(copy, nullptr);
        seen.insert(copy->GetData());
    }
    EXPECT_EQ(seen.size(), 3u);
    // Half extents 0.1, 0.2, 0.3 in listing order.
    EXPECT_FLOAT_EQ(debris->GetMeshes()[2]->GetBounds().halfExtents.y, 0.3f);
}

TEST(krMeshContainerTest, TheFirstOfANameIsFoundAndAnyLeavingOrGoingErasesTheName)
{
    MeshEffectRig rig;
    const char* named[] = {"Name", "Rocks", nullptr};
    std::unique_ptr<krMeshContainer> first = ReadContainer(rig.game, named);
    std::unique_ptr<krMeshContainer> second = ReadContainer(rig.game, named);
    // Only a name: empty, and no copies.
    EXPECT_EQ(first->CreateRandomMesh(), nullptr);
    // Both register under "Rocks"; the first to enter keeps the name.
    first->OnSceneAdd();
    second->OnSceneAdd();
    EXPECT_EQ(krMeshContainer::Find(rig.game, krString(u"Rocks")), first.get());
    // The first leaving erases the name even though the second is still in the scene; the second
    // only gets it by leaving and entering again.
    first->OnSceneDel();
    EXPECT_EQ(krMeshContainer::Find(rig.game, krString(u"Rocks")), nullptr);
    second->OnSceneDel();
    second->OnSceneAdd();
    EXPECT_EQ(krMeshContainer::Find(rig.game, krString(u"Rocks")), second.get());
    // Destroying a registered container also erases its name.
    second.reset();
    EXPECT_EQ(krMeshContainer::Find(rig.game, krString(u"Rocks")), nullptr);
}

TEST(krMeshContainerTest, HostilePatternsAndFilesLoadNothingOutsideOrNothingAtAll)
{
    const struct
    {
        const char* pattern;
        size_t meshes;
        const char16_t* line;
    } cases[] = {
        {"Models\\Nothing*.KRM", 0, u"Models\\Nothing*.KRM not found"},
        {"..\\*", 0, u"is not a data file name"},
        {"/etc/*", 0, u"is not a data file name"},
        {"C:\\Models\\*.KRM", 0, u"is not a data file name"},
        // A file that is no mesh loads as an empty mesh.
        {"Models\\Bad.KRM", 1, nullptr},
        // Whatever the root holds loads, and nothing breaks.
        {"*", kAny, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        // Each case gets a fresh rig, so console counts and files from one case do not carry into
        // the next.
        MeshEffectRig rig;
        // Every rig also holds a file that is no mesh and a text file, so the "*" case meets both.
        rig.Put("Models\\Bad.KRM", "not a mesh");
        rig.Put("Readme.txt", "text");
        const char* attributes[] = {"Name", "Hostile", "FileName", c.pattern, nullptr};
        std::unique_ptr<krMeshContainer> container = ReadContainer(rig.game, attributes);
        if (c.meshes != kAny)
        {
            EXPECT_EQ(container->GetMeshes().size(), c.meshes);
        }
        if (c.line)
        {
            EXPECT_EQ(rig.console.Count(c.line), 1);
        }
        // CreateRandomMesh gives a copy exactly when the container holds at least one mesh,
        // checked a few times because the pick is random.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(container->CreateRandomMesh() != nullptr, !container->GetMeshes().empty());
    }
}

TEST(krMeshContainerTest, AChildElementReadsNothingAndContainersAreNotCopied)
{
    MeshEffectRig rig;
    // The Foo child carries its own Name and FileName; the container keeps "Debris" and loads
    // nothing from it.
    rig.Put(
        "FX\\Global.xml",
        R"(<FX><MeshContainer Name="Debris"><Foo Name="Other" FileName="Models\Debris1.KRM"/></MeshContainer></FX>)");
    krEffectSystem* global = rig.Spawn("FX\\Global.xml", {}, false);
    ASSERT_EQ(global->permanentParts.size(), 1u);
    auto* debris = static_cast<krMeshContainer*>(global->PermanentPartOf(0));
    EXPECT_TRUE(debris->GetName().EqualsW(u"Debris"));
    EXPECT_TRUE(debris->GetMeshes().empty());
    // Clone returns null: containers are never copied into spawned effects.
    EXPECT_EQ(debris->Clone(), nullptr);
}

} // namespace
