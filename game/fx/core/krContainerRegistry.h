#pragma once
// The containers of one class in a game's table of named containers: the name
// hash of each container of that game that entered a scene, mapped to the
// container. The first container of a name keeps the key; leaving erases the
// key whichever container holds it, so a same-name container that goes takes
// the entry of the one that stayed (it lives on, unreachable by name), and no
// entry ever outlives its container. A container made without a game enters
// nothing, and without a game nothing is found. Main thread only.
//
// Container names the kind in the "not found" line through its static
// kRegistryKind ("ParticleContainer").
#include "engine/core/base/krString.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

#include <cstdint>

template <class Container> class krContainerRegistry
{
public:
    // Null when no container of that game holds the key.
    static Container* Find(const krRunningGame& game, uint32_t key)
    {
        const krContainerTable* table = TableOf(game);
        return table ? static_cast<Container*>(table->Find(Container::ClassId, key)) : nullptr;
    }
    // As Find, with the console line of a missing container.
    static Container* FindOrReport(const krRunningGame& game, const krString& name)
    {
        Container* found = Find(game, name.Hash());
        if (!found) krConsoleHub::Printf("%ls %ls not found", krString(Container::kRegistryKind), name);
        return found;
    }
    // Null without a game.
    static krContainerTable* TableOf(const krRunningGame& game)
    {
        krGameLookups* lookups = game.GetLookups();
        return lookups ? &lookups->containers : nullptr;
    }
};

// A container's membership: its name's key in the table of the container's
// game, entered when the container enters a scene and erased when it leaves
// one and when it is destroyed.
template <class Container> class krContainerRegistration
{
public:
    explicit krContainerRegistration(krRunningGame& game) : game_(game) {}
    krContainerRegistration(const krContainerRegistration&) = delete;
    krContainerRegistration& operator=(const krContainerRegistration&) = delete;
    ~krContainerRegistration() { Leave(); }

    void SetName(const krString& name)
    {
        name_ = name;
        key_ = name.Hash();
    }
    const krString& GetName() const { return name_; }
    uint32_t GetKey() const { return key_; }
    krRunningGame& Game() const { return game_; }

    void Enter(Container* container)
    {
        entered_ = krContainerRegistry<Container>::TableOf(game_);
        if (entered_) entered_->Enter(Container::ClassId, key_, container);
    }
    // Only a container that entered erases the key.
    void Leave()
    {
        if (entered_) entered_->Leave(Container::ClassId, key_);
        entered_ = nullptr;
    }

private:
    krRunningGame& game_;
    krString name_;
    uint32_t key_ = krString().Hash();
    // The table it entered, which outlives it.
    krContainerTable* entered_ = nullptr;
};

// How a kind names a container of that class: bound by name while its element
// is read, when the container must already be in a scene of the kind's game,
// and resolved by the name's key at each use, so a container that has gone is
// never reached.
template <class Container> class krContainerLink
{
public:
    // The container of that name (UTF-8) when one of that game is in a scene;
    // otherwise the console line "<kind> <name> not found" and the link
    // unchanged.
    void Bind(const krRunningGame& game, const char* name)
    {
        const krString text = krString::FromUtf8(name);
        if (!krContainerRegistry<Container>::FindOrReport(game, text)) return;
        key_ = text.Hash();
        bound_ = true;
    }
    // Null when unbound or when the container has left its scene.
    Container* Resolve(const krRunningGame& game) const
    {
        return bound_ ? krContainerRegistry<Container>::Find(game, key_) : nullptr;
    }

private:
    uint32_t key_ = 0;
    bool bound_ = false;
};
