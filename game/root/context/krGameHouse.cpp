/*
 * Owns the game root and the two adapters that reach it through the house. One is a running game
 * whose context is the house's current root. The other is the engine's layer access, whose getters
 * look up the root's layer at call time and give null when there is no root or no layer. Hook
 * installs these on the engine, BindScripts puts the house and its running game into a script
 * host, and the destructor undoes both.
 */
#include "game/root/context/krGameHouse.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/program/krEngineServices.h"
#include "engine/app/program/krGameStartupHooks.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/runtime/krGameAccess.h"
#include "game/base/krScriptBinding.h"
#include "game/base/krScriptGame.h"
#include "game/carattach/krLuaGarage.h"
#include "game/carattach/krLuaGarageScript.h"
#include "game/root/context/krContextGame.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"

#include <algorithm>
#include <utility>

namespace
{
// The registry key the bound house is stored under.
constexpr char kGameHouseKey = 0;

class HouseRootGame : public krContextGame
{
public:
    explicit HouseRootGame(const krGameHouse& house) : house_(house) {}

protected:
    krGameContext* Context() const override { return house_.Root(); }

private:
    const krGameHouse& house_;
};

class HouseLayerAccess : public krGameAccess
{
public:
    explicit HouseLayerAccess(const krGameHouse& house) : house_(house) {}

    krShaderParams* GetShaderParams() override
    {
        krGameLayer* layer = Layer();
        return layer ? layer->WorldParams : nullptr;
    }
    krScheduler* GetScheduler() override
    {
        krGameLayer* layer = Layer();
        return layer ? layer->Scheduler.get() : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() override
    {
        krGameLayer* layer = Layer();
        return layer ? layer->PhysicsWorld : nullptr;
    }

private:
    // Resolved on every call, so a root taken or dropped after the access was installed is seen at
    // once.
    krGameLayer* Layer() const { return house_.Root() ? house_.Root()->gameLayer.get() : nullptr; }

    const krGameHouse& house_;
};
} // namespace

krGameHouse::krGameHouse()
    : game_(std::make_unique<HouseRootGame>(*this)), access_(std::make_unique<HouseLayerAccess>(*this))
{
}

krGameHouse::~krGameHouse()
{
    DropRoot();
    // SetGameAccess returns the access it replaced; another object's access is put back, so only
    // this house's own hook is cleared.
    krGameAccess* access = SetGameAccess(nullptr);
    if (access != access_.get()) SetGameAccess(access);
    if (hooked_)
    {
        SetGameStartRegistrar(nullptr);
        SetGameRemover(nullptr);
    }
    // A host already gone gives null from its weak handle and is skipped.
    for (const krHandle handle : boundHosts_)
        if (krLuaHost* host = krLuaHost::FromHandle(handle))
        {
            BindScriptPointer(host->GetState(), &kGameHouseKey, nullptr);
            BindScriptGame(host->GetState(), nullptr);
        }
}

krGameRoot& krGameHouse::TakeRoot(std::unique_ptr<krGameRoot> root)
{
    // The old root is deleted before the new one is stored, so the two never exist together.
    DropRoot();
    root_ = std::move(root);
    return *root_;
}

void krGameHouse::DeleteRoot()
{
    DropRoot();
    if (krLuaHost* host = ProgramServices().ScriptHost()) ReleaseGarageModels(host->GetState());
}

void krGameHouse::DropRoot()
{
    // Out of reach before it goes, so that nothing its teardown sends finds it.
    std::unique_ptr<krGameRoot> root = std::move(root_);
    root.reset();
}

void krGameHouse::Hook(krStartCommands startCommands)
{
    hooked_ = true;
    SetGameAccess(access_.get());
    SetGameStartRegistrar(
        [this, startCommands = std::move(startCommands)](krLuaHost& host)
        {
            // An empty start-command function registers nothing.
            if (startCommands) startCommands(host, *this);
        });
    SetGameRemover([this] { DeleteRoot(); });
}

void krGameHouse::BindScripts(krLuaHost& host)
{
    lua_State* state = host.GetState();
    if (!state) return;
    BindScriptPointer(state, &kGameHouseKey, this);
    BindScriptGame(state, game_.get());
    // Each host's handle is recorded once, however often it is bound.
    if (std::find(boundHosts_.begin(), boundHosts_.end(), host.GetHandle()) == boundHosts_.end())
        boundHosts_.push_back(host.GetHandle());
}

krGameHouse* krGameHouse::Of(lua_State* state)
{
    // Reads back the pointer BindScripts stored under the same key address.
    return static_cast<krGameHouse*>(ScriptPointer(state, &kGameHouseKey));
}

krGameRoot* krGameHouse::RootOf(lua_State* state)
{
    krGameHouse* house = Of(state);
    return house ? house->Root() : nullptr;
}
