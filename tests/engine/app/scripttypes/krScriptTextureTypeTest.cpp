/*
 * Checks the texture script type against the recording texture device: textures made to a size or
 * loaded by name, the references their script values hold and give back when collected, animation
 * calls that act only on animated textures, a failed load and a released device, argument checks,
 * and a friend's avatar copied into a texture through the loopback lobby.
 */
#include "engine/app/scripttypes/krSteamAvatarScript.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamScriptFunctions.h"
#include "engine/video/krAnimatedTexture.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "tests/engine/app/scripttypes/krScriptTypesTestFixture.h"

namespace
{

// References held on each live texture, oldest first.
std::vector<int32_t> References(const ScriptTextureVideo& device)
{
    std::vector<int32_t> references;
    for (const auto& texture : device.GetTextures())
        references.push_back(texture->references);
    return references;
}

TEST_F(ScriptTypesTest, TexturesAreCreatedOrLoadedAndGiveTheirReferencesBack)
{
    // The height '32' is taken as a number. A made texture has no name and prints empty; the
    // second load matches the first name in other case and prints the name that was cached first.
    EXPECT_EQ(Run("a = texture(21, 64, '32') b = texture('Tex\\\\A.tga') c = texture('tex\\\\a.TGA')\n"
                  "print('[' .. tostring(a) .. ']', b, c)"),
              (Lines{u"[]\tTex\\A.tga\tTex\\A.tga"}));
    ASSERT_EQ(video->created.size(), 1u);
    const krTextureDesc& desc = video->created[0];
    EXPECT_EQ((std::vector<int32_t>{desc.Format, desc.Kind, desc.Width, desc.Height, desc.AllocWidth,
                                    desc.AllocHeight, desc.Levels, desc.Dynamic, desc.RenderTarget,
                                    desc.AutoMipmaps}),
              (std::vector<int32_t>{21, 0, 64, 32, 64, 32, 1, 0, 0, 0}));
    // One object per name: the cache's reference and one for each script value.
    EXPECT_EQ(References(*video), (std::vector<int32_t>{1, 3}));

    // The made texture loses its only reference and goes; the loaded one keeps the cache's
    // reference, c's and the clone d's.
    Run("d = b:clone() a = nil b = nil collectgarbage()");
    EXPECT_EQ(References(*video), (std::vector<int32_t>{3}));
    // Calling __gc by hand gives back c's reference once; collecting c later gives back nothing
    // more, so only the cache's reference is left.
    Run("c:__gc() c = nil d = nil collectgarbage()");
    EXPECT_EQ(References(*video), (std::vector<int32_t>{1}));
}

TEST_F(ScriptTypesTest, AnimationMethodsReachOnlyAnimatedTextures)
{
    video->MarkAnimated(krString(u"Anim.kra"));
    // The calls on p, a plain texture, raise no error.
    Run("a = texture('Anim.kra') p = texture('Plain.tga')\n"
        "a:setframe(3.9) a:setloopcount('2') a:play()\n"
        "b = a:clone() b:setframe({}) b:pause()\n"
        "p:setframe(5) p:play()");
    const auto& instances = LiveAnimatedTextures();
    // The cache's instance, the value a and the clone b.
    ASSERT_EQ(instances.size(), 3u);
    const krAnimatedTextureInstance& a = *instances[1];
    const krAnimatedTextureInstance& b = *instances[2];
    // setframe takes 3.9 as 3 and setloopcount takes '2' as 2.
    EXPECT_EQ(std::make_tuple(a.Index, a.RemainingLoops, a.Playing), std::make_tuple(3, 2, true));
    EXPECT_EQ(std::make_tuple(b.Index, b.RemainingLoops, b.Playing), std::make_tuple(0, -1, false));
}

TEST_F(ScriptTypesTest, ATextureThatFailedOrEndedIsAScriptErrorButPrintsAndCollects)
{
    video->MarkMissing(krString(u"Missing.tga"));
    // A width of 0 fails in the device and the name marked missing fails to load, but both values
    // exist and print empty.
    EXPECT_EQ(Run("f = texture(21, 0, 16) m = texture('Missing.tga') print('[' .. tostring(f) .. tostring(m) "
                  ".. ']')"),
              Lines{u"[]"});
    ExpectErrors({{"f:play()", u"^6[string \"line\"]:1: ruvex.texture holds no texture"},
                  {"m:clone()", u"^6[string \"line\"]:1: ruvex.texture holds no texture"}});

    Run("t = texture('Kept.tga')");
    // The devices end while t is still alive, so t keeps a value with no texture behind it.
    krEngine::Global().ReleaseDevices();
    video = nullptr;
    EXPECT_EQ(Run("print('[' .. tostring(t) .. ']')"), Lines{u"[]"});
    // Without a device nothing can be made; collecting values of the gone device is harmless.
    ExpectErrors({{"t:setloopcount(1)", u"^6[string \"line\"]:1: ruvex.texture holds no texture"},
                  {"n = texture('New.tga') t = nil f = nil m = nil collectgarbage() n:pause()",
                   u"^6[string \"line\"]:1: ruvex.texture holds no texture"}});
}

TEST_F(ScriptTypesTest, TextureArgumentsAreChecked)
{
    ExpectErrors({
        {"texture()", u"^6[string \"line\"]:1: bad argument #1 to 'texture' (string expected, got no value)"},
        {"texture(1, 2)",
         u"^6[string \"line\"]:1: bad argument #3 to 'texture' (number expected, got no value)"},
        {"texture('A.tga').play(color(1, 1, 1, 1))",
         u"^6[string \"line\"]:1: bad argument #1 to 'play' (ruvex.texture expected, got userdata)"},
    });
}

} // namespace

// steam_getsmallfriendavatar over the loopback hub: the whole picture in blue,
// green, red, alpha order, or false and the texture untouched.
TEST_F(ScriptTypesTest, AFriendsAvatarFillsATextureOfItsSize)
{
    lobby::LoopbackLobbyHub hub;
    lobby::LoopbackLobbyPlatform pictured(hub);
    lobby::LoopbackLobbyPlatform plain(hub);
    ASSERT_TRUE(pictured.Start() && plain.Start());
    // Byte i holds i mod 256, so the order of the copied bytes can be read from the first few.
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i);
    hub.SetAvatar(pictured.GetSteamID(), 32, 32, rgba);
    krSteamLayer layer;
    ASSERT_TRUE(layer.Start(std::make_unique<lobby::LoopbackLobbyPlatform>(hub), nullptr));
    lua_State* state = host.GetState();
    RegisterSteamScriptFunctions(state, &SteamSmallFriendAvatar, &layer);
    PushSteamId(state, pictured.GetSteamID());
    lua_setglobal(state, "pictured");
    PushSteamId(state, plain.GetSteamID());
    lua_setglobal(state, "plain");

    // plain has no avatar and the 64 x 64 texture does not match the 32 x 32 picture, so only the
    // third call copies.
    EXPECT_EQ(
        Run("small = texture(21, 32, 32) large = texture(21, 64, 64)\n"
            "print(steam_getsmallfriendavatar(plain, small), steam_getsmallfriendavatar(pictured, large),\n"
            "      steam_getsmallfriendavatar(pictured, small))"),
        (Lines{u"false\tfalse\ttrue"}));
    const auto& textures = video->GetTextures();
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_TRUE(textures[1]->copied.empty()) << "a picture of another size is not copied";
    const ScriptTexture& small = *textures[0];
    ASSERT_EQ(small.copied.size(), 4096u);
    // 32 pixels of four bytes give the pitch of 128; 32 rows of that give the 4096 bytes.
    EXPECT_EQ(small.copiedPitch, 128);
    EXPECT_EQ(small.copiedFormat, 0);
    // Source bytes 0, 1, 2, 3 arrive as 2, 1, 0, 3: the first and third bytes of each pixel trade
    // places.
    EXPECT_EQ((std::vector<uint8_t>(small.copied.begin(), small.copied.begin() + 8)),
              (std::vector<uint8_t>{2, 1, 0, 3, 6, 5, 4, 7}));
    // A number where a SteamID value is expected is an error that names that type.
    EXPECT_NE(Run("steam_getsmallfriendavatar(5, small)").at(0).find(u"ruvex.SteamID"), std::u16string::npos);
}
