/*
 * Script-callable functions for the options menu. Each reads its arguments from the Lua state,
 * pushes its results there and returns how many it pushed. The racing HUD loader is a function
 * pointer the game installs through SetRacingHudFunctionsLoader.
 */
#include "game/menus/krOptionScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/video/krVideo.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/menus/krLoadOptions.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krSelectableDisplayModes.h"
#include "game/modes/krPoliceManager.h"

#include <string>

namespace
{

void (*racingHudFunctionsLoader)() = nullptr;

bool NamesParentFolder(const krString& pattern)
{
    const std::u16string_view text = pattern.View();
    // A ".." counts only as a whole path part, bounded by the text's ends or by a slash or
    // backslash: "Sounds\..\x" matches, while "a..b" and "..." do not. The search restarts one
    // past each hit, so overlapping dots are all tried.
    for (size_t at = text.find(u".."); at != std::u16string_view::npos; at = text.find(u"..", at + 1))
    {
        const bool startsPart = at == 0 || text[at - 1] == u'\\' || text[at - 1] == u'/';
        const bool endsPart = at + 2 == text.size() || text[at + 2] == u'\\' || text[at + 2] == u'/';
        if (startsPart && endsPart) return true;
    }
    return false;
}

} // namespace

int LoadOptionsScript(lua_State*)
{
    LoadOptions();
    return 0;
}

int PlaySoundScript(lua_State* state)
{
    const krString pattern = krString::FromUtf8(luaL_checkstring(state, 1));
    if (NamesParentFolder(pattern)) return 0;
    krStringArray names;
    // When listing fails, the pattern itself is the one candidate name.
    if (!ListFiles(names, pattern, true, true)) names = krStringArray{pattern};
    // Menu sounds come at moments no seeded run fixes: a sequence of their own.
    static krRandomSequence choice;
    // For example, 3 candidates and a draw of 7 pick index 1.
    const krString& name = names[size_t(choice.NextInt()) % names.size()];
    if (krAudio* audio = MenuAudio()) audio->PlayTempSound(name, EffectsVolumeGroup().GetVolume(), nullptr);
    return 0;
}

int GetVideoModesScript(lua_State* state)
{
    lua_newtable(state);
    if (const krVideo* video = MenuVideo())
    {
        int index = 1;
        for (const krModeSize& size : SelectableDisplayModes(video->DisplayModes))
        {
            const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
            lua_pushlstring(state, text.data(), text.size());
            lua_rawseti(state, -2, index++);
        }
    }
    // lua_setglobal pops the copy, leaving the original table on the stack as the one result.
    // Without a video device, that table is empty.
    lua_pushvalue(state, -1);
    lua_setglobal(state, "videomodes");
    return 1;
}

int LoadTheHeavyFunctionsScript(lua_State* state)
{
    if (krLuaHost* host = krLuaHost::FromState(state)) LoadPoliceManager(*host);
    return 0;
}

int LoadRacingHudFunctionsScript(lua_State*)
{
    if (racingHudFunctionsLoader != nullptr) racingHudFunctionsLoader();
    return 0;
}

int MotionRemoteConnectedScript(lua_State* state)
{
    lua_pushboolean(state, 1);
    return 1;
}

int CursorOutsideScreenScript(lua_State* state)
{
    lua_pushboolean(state, 0);
    return 1;
}

void SetRacingHudFunctionsLoader(void (*loader)())
{
    racingHudFunctionsLoader = loader;
}
