// The container registries, through the light container: the first container
// of a name keeps the key, leaving erases it whichever container holds it,
// and a missing name has its console line.
#include "game/fx/lighting/krLightContainer.h"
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
    krMessageReceiver* first = a->permanentParts[0].part;
    EXPECT_EQ(Lights::FindOrReport(krString(u"lamps")), first);
    EXPECT_EQ(static_cast<krLightContainer*>(first)->GetName().View(), u"Lamps");
    // The effects go; their containers stay in the scene.
    rig.scene.DeleteEntityById(a->GetEntityId(), false);
    rig.scene.DeleteEntityById(b->GetEntityId(), false);
    EXPECT_EQ(Lights::Find(krString(u"Lamps").Hash()), first);
    // A later one of the name leaves and takes the key with it.
    std::vector<krMessageReceiver*> lights;
    rig.scene.FindAllEntitiesOfClass(lights, krLightContainer::ClassId);
    ASSERT_EQ(lights.size(), 4u);
    rig.scene.DeleteEntity(lights.back(), false);
    EXPECT_EQ(Lights::Find(krString(u"Lamps").Hash()), nullptr);
    EXPECT_EQ(Lights::FindOrReport(krString(u"Lamps")), nullptr);
    EXPECT_EQ(rig.console.Count(u"LightContainer Lamps not found"), 1);
}
} // namespace
