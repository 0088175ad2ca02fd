// Texture and shader containers hold what they loaded, counted by the video
// device over the headless graphics layer, until they go.
#include "game/fx/mesh/krShaderContainer.h"
#include "game/fx/mesh/krTextureContainer.h"
#include "tests/game/fx/mesh/krFileContainerRig.h"

#include <gtest/gtest.h>

// The global effect declares four texture containers in this order: 'Sparks' matches the three
// textures the rig wrote, 'Bare' has no FileName, 'Gone' matches nothing, and 'Up' names a path
// outside the data files, so each of the last two logs one console line.
TEST(krTextureContainer, HoldsOneReferenceToEachListedTextureUntilItGoes)
{
    FileContainerRig rig;
    krEffectSystem* global =
        rig.Global("<TextureContainer Name='Sparks' FileName='Textures\\FX\\Spark*.KRT'/>"
                   "<TextureContainer Name='Bare'/>"
                   "<TextureContainer Name='Gone' FileName='Textures\\FX\\None*.KRT'/>"
                   "<TextureContainer Name='Up' FileName='..\\Textures\\*.KRT'/>");
    // PermanentPartOf indexes the containers in declaration order, so 0 is 'Sparks' and 1 is
    // 'Bare'.
    const auto& sparks = static_cast<krTextureContainer*>(global->PermanentPartOf(0))->GetTextures();
    ASSERT_EQ(sparks.size(), 3u);
    EXPECT_TRUE(sparks[0].Get()->GetName().EqualsW(u"Textures\\FX\\Spark1.KRT"));
    EXPECT_TRUE(sparks[2].Get()->GetName().EqualsW(u"Textures\\FX\\Spark3.KRT"));
    // Three textures by name on the device means each match was loaded once and the failing
    // containers added none.
    EXPECT_EQ(rig.video->TexturesByName.size(), 3u);
    EXPECT_TRUE(static_cast<krTextureContainer*>(global->PermanentPartOf(1))->GetTextures().empty());
    EXPECT_EQ(rig.console.Count(u"Textures\\FX\\None*.KRT not found"), 1);
    EXPECT_EQ(rig.console.Count(u"TextureContainer ..\\Textures\\*.KRT is not a data file name"), 1);
    // Lookup ignores case: "sparks" finds 'Sparks'.
    EXPECT_NE(krTextureContainer::Find(rig.game, krString(u"sparks")), nullptr);

    // Deleting the containers releases every texture they held and drops the name from the
    // registry.
    rig.DeleteContainers(*global);
    EXPECT_TRUE(rig.video->TexturesByName.empty());
    EXPECT_EQ(krTextureContainer::Find(rig.game, krString(u"Sparks")), nullptr);
}

TEST(krShaderContainer, OwnsEveryShaderItCreatedAlsoOneThatDidNotLoadUntilItGoes)
{
    FileContainerRig rig;
    // Shaders are counted against what the device already held, so only the ones the container
    // creates show in the difference.
    const size_t before = rig.video->Shaders.size();
    krEffectSystem* global = rig.Global("<ShaderContainer Name='Glows' FileName='Shaders\\FX\\*.KRS'/>");
    const auto& shaders = static_cast<krShaderContainer*>(global->PermanentPartOf(0))->GetShaders();
    // The pattern matches Glow and Torn; Torn does not compile but its shader is still created and
    // kept.
    ASSERT_EQ(shaders.size(), 2u);
    EXPECT_TRUE(shaders[0]->GetName().EqualsW(u"Shaders\\FX\\Glow.KRS"));
    EXPECT_TRUE(shaders[1]->GetName().EqualsW(u"Shaders\\FX\\Torn.KRS")) << "kept though it did not compile";
    EXPECT_EQ(rig.video->Shaders.size(), before + 2);
    EXPECT_NE(krShaderContainer::Find(rig.game, krString(u"GLOWS")), nullptr);

    // Deleting the container brings the device back to the earlier count, the failed shader
    // included.
    rig.DeleteContainers(*global);
    EXPECT_EQ(rig.video->Shaders.size(), before);
}
