#pragma once
// The owner of the program's game: the one game root, the running game that
// answers through it and the engine's access to its layer. The program makes
// one before start-up and destroys it last; the game modules set the engine's
// hooks to it, and the console commands reach it through the script host it is
// bound to. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class krFastTableFS;
class krGameAccess;
class krGameRoot;
class krLuaHost;
class krRunningGame;
struct lua_State;

class krGameHouse
{
public:
    krGameHouse();
    // The root goes first (the garages' models are the remover's to release),
    // then the hooks that still lead here are cleared.
    ~krGameHouse();
    krGameHouse(const krGameHouse&) = delete;
    krGameHouse& operator=(const krGameHouse&) = delete;

    // Null until a game is created; cleared when it goes.
    krGameRoot* Root() const { return root_.get(); }
    // Takes the root, deleting the one it had.
    krGameRoot& TakeRoot(std::unique_ptr<krGameRoot> root);
    // Deletes the root (its scene's nodes take their editor meshes along), then
    // the garages' models, while the video device is still there.
    void DeleteRoot();

    // Whatever root the house holds now answers these; no root, no game.
    krRunningGame& Game() const { return *game_; }

    // The archives the start commands mounted, by path: mounted until closed
    // or the house goes, whatever games come and go meanwhile.
    using krOpenArchives = std::map<krString, std::unique_ptr<krFastTableFS>, krStringLess>;
    krOpenArchives& OpenArchives() { return archives_; }
    krGameAccess& LayerAccess() const { return *access_; }

    // Sets the engine's hooks to this house: the layer access, the game's
    // removal, and the game-start commands, which startCommands registers on
    // each host, binding the house to it.
    using krStartCommands = std::function<void(krLuaHost& host, krGameHouse& house)>;
    void Hook(krStartCommands startCommands);

    // The house the host's commands reach (null when none was bound), and its
    // running game as the host's game; a host that outlives the house is
    // unbound from both when the house goes.
    void BindScripts(krLuaHost& host);
    static krGameHouse* Of(lua_State* state);
    // Of(state)'s root, null without a house or a root.
    static krGameRoot* RootOf(lua_State* state);

private:
    void DropRoot();

    // First, so that it goes last.
    krOpenArchives archives_;
    std::unique_ptr<krGameRoot> root_;
    std::unique_ptr<krRunningGame> game_;
    std::unique_ptr<krGameAccess> access_;
    // The weak handles of the hosts bound to it.
    std::vector<krHandle> boundHosts_;
    bool hooked_ = false;
};
