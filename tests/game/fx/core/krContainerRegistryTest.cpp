// The containers' tables, through the light container: the first container
// of a name keeps the key, leaving erases it whichever container holds it, a
// missing name has its console line, and each game finds its own containers.
#include "game/fx/lighting/krLightContainer.h"
#include "game/fx/mesh/krTextureContainer.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include <gtest/gtest.h>

namespace
{
using Lights = krContainerRegistry<krLightContainer>;

TEST(krContainerRegistryTest, TheFirstOfANameKeepsItAndLeavingErasesIt)
{
    EffectRig rig;
    rig.Put("FX\\Lamps.xml", R"(<FX><LightContainer Name="Lamps"/><lightcontainer name="Lamps"/></FX>)");
    krEffectSystem* a = rig.Spawn("FX\\Lamps.xml", {}, false);
    krEffectSystem* b = rig.Spawn("FX\\Lamps.xml", {}, false);
    ASSERT_EQ(a->permanentParts.size(), 2u);
    krMessageReceiver* first = a->PermanentPartOf(0);
    EXPECT_EQ(Lights::FindOrReport(rig.game, krString(u"lamps")), first);
    EXPECT_EQ(static_cast<krLightContainer*>(first)->GetName().View(), u"Lamps");
    // The effects go; their containers stay in the scene.
    rig.scene.DeleteEntityById(a->GetEntityId(), false);
    rig.scene.DeleteEntityById(b->GetEntityId(), false);
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Lamps").Hash()), first);
    // A later one of the name leaves and takes the key with it.
    std::vector<krMessageReceiver*> lights;
    rig.scene.FindAllEntitiesOfClass(lights, krLightContainer::ClassId);
    ASSERT_EQ(lights.size(), 4u);
    rig.scene.DeleteEntity(lights.back(), false);
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Lamps").Hash()), nullptr);
    EXPECT_EQ(Lights::FindOrReport(rig.game, krString(u"Lamps")), nullptr);
    EXPECT_EQ(rig.console.Count(u"LightContainer Lamps not found"), 1);
}

// Named and entered in its game's table by hand, as a scene would.
template <class Container> void Enter(Container& container, const char* name)
{
    krXmlParseContext context(container);
    const char* attributes[] = {"Name", name, nullptr};
    container.OnStartElement(context, krString(Container::kRegistryKind).ToUtf8().c_str(), attributes);
    container.OnSceneAdd();
}

TEST(krContainerRegistryTest, EachGameFindsItsOwnContainersOfAName)
{
    EffectRig rig;
    TestRunningGame other;
    krLightContainer mine(rig.game);
    krLightContainer theirs(other);
    Enter(mine, "Lamps");
    Enter(theirs, "Lamps");
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Lamps").Hash()), &mine);
    EXPECT_EQ(Lights::Find(other, krString(u"LAMPS").Hash()), &theirs);
    // One game's container leaving leaves the other's entry alone.
    theirs.OnSceneDel();
    EXPECT_EQ(Lights::Find(other, krString(u"Lamps").Hash()), nullptr);
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Lamps").Hash()), &mine);
    // A container of another class under the name has a key of its own.
    krTextureContainer textures(rig.game);
    Enter(textures, "Lamps");
    EXPECT_EQ(krTextureContainer::Find(rig.game, krString(u"Lamps")), &textures);
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Lamps").Hash()), &mine);
    // Without a game a container enters nothing and nothing is found.
    krLightContainer stray(NoRunningGame());
    Enter(stray, "Stray");
    EXPECT_EQ(Lights::Find(NoRunningGame(), krString(u"Stray").Hash()), nullptr);
    EXPECT_EQ(Lights::Find(rig.game, krString(u"Stray").Hash()), nullptr);
}
} // namespace
