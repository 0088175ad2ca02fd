/*
 * Copies a friend's small avatar from the lobby platform into a script texture, asking for a
 * picture of exactly the texture's size and writing it with one CopyFromMemory call.
 */
#include "engine/app/scripttypes/krSteamAvatarScript.h"

#include "engine/app/scripttypes/krScriptTextureType.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamScriptFunctions.h"
#include "engine/video/krTexture.h"
#include "platform/lobby/LobbyPlatform.h"

#include <vector>

int SteamSmallFriendAvatar(lua_State* state)
{
    const std::optional<uint64_t> user = ToSteamId(state, 1);
    if (!user) return luaL_typerror(state, 1, kSteamIdTypeName);
    // A texture that failed to load or has ended reads as null, and the call then returns false.
    krTexture* texture = CheckScriptTexture(state, 2);
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    bool copied = false;
    if (texture && platform)
    {
        // The texture's size in whole pixels, as the image must have it.
        const float width = texture->GetWidth();
        const float height = texture->GetHeight();
        // Bounds are checked before the cast; at the 4096 limit the row pitch 4096 * 4 = 16384
        // stays well inside int32.
        if (width >= 1.0f && height >= 1.0f && width <= 4096.0f && height <= 4096.0f)
        {
            const uint32_t w = uint32_t(width);
            const uint32_t h = uint32_t(height);
            std::vector<uint8_t> pixels = ReadSmallFriendAvatar(*platform, *user, w, h);
            // An empty result means the platform had no picture of that size.
            if (!pixels.empty())
            {
                const os::Rect rect{0, 0, int32_t(w), int32_t(h)};
                const krLockedRect source{pixels.data(), int32_t(w * 4)};
                // Format code 0: 32-bit pixels stored blue, green, red, alpha.
                texture->CopyFromMemory(&rect, 0, &source, 0);
                copied = true;
            }
        }
    }
    lua_pushboolean(state, copied);
    return 1;
}
