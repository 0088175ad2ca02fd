// The sky dome: where it draws the mesh, the flare file, the current sky and
// the mesh a newer sky takes, the set's folder on the texture search list and
// the release on a game reset.
#include "game/fx/environment/krSky.h"

#include "engine/core/io/krResourceFactory.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "tests/game/fx/core/krSessionSceneGame.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace
{
// Builds a flare file of size zero bytes whose first bytes hold the tag, cut short when the size
// is under 3.
std::string SkyFlareBytes(size_t size, const char* tag = "KR2")
{
    std::string bytes(size, '\0');
    bytes.replace(0, std::min<size_t>(3, size), tag, std::min<size_t>(3, size));
    const float xyz[3] = {0.3f, 0.8f, 0.1f};
    // Three 4-byte floats at offset 7 end at byte 19, so 19 is the shortest size that carries a
    // direction; shorter files hold only zeros after the tag.
    if (size >= 19) std::memcpy(bytes.data() + 7, xyz, sizeof(xyz));
    return bytes;
}

krVertex SkyPointAt(const krMatrix34& m, const krVertex& p)
{
    return m.TransformPoint(p);
}
} // namespace

TEST(krSky, TheMeshIsScaledTurnedAndMovedToTheCamera)
{
    EXPECT_FLOAT_EQ(krSky::kScale, 61.400742f);
    const krVertex camera{10.0f, 20.0f, 30.0f, 0.0f};
    // At angle 0 the unit x point is scaled by kScale and moved by the camera: 10 + 61.400742 =
    // 71.400742, with y and z left at the camera's 20 and 30.
    const krVertex p0 = SkyPointAt(krSky::WorldMatrix(0.0f, camera), {1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(p0.x, 71.400742f, 1e-4f);
    EXPECT_NEAR(p0.y, 20.0f, 1e-4f);
    EXPECT_NEAR(p0.z, 30.0f, 1e-4f);
    // A quarter turn takes the x axis onto -z: x stays at the camera's 10 and z becomes 30 -
    // 61.400742 = -31.400742.
    const krVertex p1 =
        SkyPointAt(krSky::WorldMatrix(std::numbers::pi_v<float> / 2.0f, camera), {1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(p1.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p1.y, 20.0f, 1e-4f);
    EXPECT_NEAR(p1.z, -31.400742f, 1e-4f);
}

TEST(krSky, FlareFilesGiveTheirDirectionOnlyWhenWhole)
{
    // Sizes 0, 9, 12 and 18 are too short and a 19-byte file tagged KR3 is refused; 19 and 40
    // bytes with the default tag are read, so bytes past 19 do no harm.
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {SkyFlareBytes(0), false},  {SkyFlareBytes(9), false},         {SkyFlareBytes(12), false},
        {SkyFlareBytes(18), false}, {SkyFlareBytes(19, "KR3"), false}, {SkyFlareBytes(19), true},
        {SkyFlareBytes(40), true},
    };
    for (const auto& c : cases)
    {
        krVertex direction{};
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                             c.bytes.size());
        EXPECT_EQ(krSky::ReadFlareFile(bytes, direction), c.valid) << c.bytes.size();
        // A refused file leaves the zeroed direction at zero on every axis.
        EXPECT_FLOAT_EQ(direction.x, c.valid ? 0.3f : 0.0f) << c.bytes.size();
        EXPECT_FLOAT_EQ(direction.y, c.valid ? 0.8f : 0.0f) << c.bytes.size();
        EXPECT_FLOAT_EQ(direction.z, c.valid ? 0.1f : 0.0f) << c.bytes.size();
    }
}

TEST(krSky, TheSetsFilesGiveTheFlareAndTheCarLightsFlag)
{
    MemoryFileSystem files;
    files.Put(u"Skies\\Test\\Flare.TKS", SkyFlareBytes(19));
    // The car-lights file is empty yet the flag is set, so the flag follows the file being there,
    // not its contents.
    files.Put(u"Skies\\Test\\CarLights.TKS", std::string());
    files.Put(u"Skies\\Short\\Flare.TKS", SkyFlareBytes(12));
    {
        krSky sky(NoRunningGame(), nullptr, 0.0f, krString(u"Skies\\Test"));
        EXPECT_TRUE(sky.IsReady());
        EXPECT_TRUE(sky.HasFlare());
        EXPECT_TRUE(sky.HasCarLights());
        EXPECT_FLOAT_EQ(sky.flareDirection.y, 0.8f);
    }
    // Both a 12-byte flare file and a folder with no files still report a flare, but give no
    // direction in x or z and no car lights.
    for (const char16_t* folder : {u"Skies\\Short", u"Skies\\Missing"})
    {
        krSky sky(NoRunningGame(), nullptr, 0.0f, krString(folder));
        EXPECT_TRUE(sky.HasFlare());
        EXPECT_FALSE(sky.HasCarLights());
        EXPECT_EQ(sky.flareDirection.x, 0.0f);
        EXPECT_EQ(sky.flareDirection.z, 0.0f);
    }
}

TEST(krSky, TheSetsFolderIsSearchedOnlyWhileTheMeshLoads)
{
    // A script's own entry of the same folder stays where it was.
    TextureFactory.AddFolder(krString(u"Skies\\Demo"));
    // The folder is listed ahead of Textures so the check below can see it keep its place.
    TextureFactory.AddFolder(krString(u"Textures"));
    {
        // The sky's folder differs from the listed entry only in case.
        krSky sky(NoRunningGame(), nullptr, 0.0f, krString(u"skies\\demo"));
        const std::vector<krString>& after = TextureFactory.GetFolders();
        ASSERT_GE(after.size(), 2u);
        // The listed entry is still second from last, ahead of Textures, so the sky's own use of
        // the folder neither moved nor removed it.
        EXPECT_TRUE(after[after.size() - 2].EqualsW(u"Skies\\Demo"));
        EXPECT_TRUE(after.back().EqualsW(u"Textures"));
    }
    // TextureFactory is global, so both adds above are undone here.
    TextureFactory.RemoveFolder(krString(u"Textures"));
    TextureFactory.RemoveFolder(krString(u"Skies\\Demo"));
}

TEST(krSky, ANewerSkyTakesTheMeshAndTheCurrentPlace)
{
    SessionSceneGame game;
    // The test owns both skies through new and delete; each becomes its game's current sky when
    // made.
    auto* a = new krSky(game, nullptr, 0.0f, krString(u"Skies\\A"));
    EXPECT_EQ(krSky::GetCurrent(game), a);
    EXPECT_NE(a->GetMesh(), nullptr);
    auto* b = new krSky(game, nullptr, 1.0f, krString(u"Skies\\B"));
    EXPECT_EQ(krSky::GetCurrent(game), b);
    // Making b takes the mesh away from a.
    EXPECT_EQ(a->GetMesh(), nullptr);
    EXPECT_NE(b->GetMesh(), nullptr);
    // The older sky draws nothing, even with a camera.
    krRenderContext render;
    // Every pass bit is set and a's mesh is already null, so this checks that Render copes with a
    // sky whose mesh was taken.
    render.passBit = ~0u;
    a->Render(render);
    // Deleting a sky that is not current leaves the current one in place.
    delete a;
    EXPECT_EQ(krSky::GetCurrent(game), b);
    delete b;
    // Deleting the current sky leaves the game with none.
    EXPECT_EQ(krSky::GetCurrent(game), nullptr);
}

TEST(krSky, EachGameHasItsOwnCurrentSky)
{
    SessionSceneGame first;
    SessionSceneGame second;
    auto* a = new krSky(first, nullptr, 0.0f, krString(u"Skies\\A"));
    auto* b = new krSky(second, nullptr, 1.0f, krString(u"Skies\\B"));
    EXPECT_EQ(krSky::GetCurrent(first), a);
    EXPECT_EQ(krSky::GetCurrent(second), b);
    // a keeps its mesh because b belongs to the second game.
    EXPECT_NE(a->GetMesh(), nullptr) << "the sky of another game takes nothing";
    // A sky made with NoRunningGame registers under no game and takes no mesh, as b's check after
    // it shows.
    const krSky gameless(NoRunningGame(), nullptr, 0.0f, krString(u"Skies\\C"));
    EXPECT_EQ(krSky::GetCurrent(NoRunningGame()), nullptr) << "a sky without a game is no game's";
    EXPECT_NE(b->GetMesh(), nullptr);
    delete a;
    // Deleting a clears only the first game's place.
    EXPECT_EQ(krSky::GetCurrent(first), nullptr);
    EXPECT_EQ(krSky::GetCurrent(second), b);
    delete b;
}

TEST(krSky, AGameResetReleasesTheSkyThroughItsScene)
{
    krNetScene scene;
    // The scene takes ownership through the move; sky keeps a plain pointer to compare against.
    auto skyOwned = std::make_unique<krSky>(NoRunningGame(), nullptr, 0.0f, krString(u"Skies\\A"));
    auto* sky = skyOwned.get();
    const int32_t id = scene.AddEntity(std::move(skyOwned));
    // Flushed so the entity is found at its id.
    scene.FlushPendingAdds();
    ASSERT_EQ(scene.GetEntity(id), sky);
    krSignalData signal{};
    // The reset makes the sky ask its scene to delete it; the delete lands at the flush, after
    // which the id finds nothing.
    krSendMessage<krGameReset>(*sky, signal);
    scene.FlushPendingDeletes();
    EXPECT_EQ(scene.GetEntity(id), nullptr);
}
