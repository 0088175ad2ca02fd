#pragma once
// The program-wide registry of one container class: the name hash of each
// container that entered a scene, mapped to the container. The first container
// of a name keeps the key; leaving erases the key whichever container holds
// it, so a same-name container that goes takes the entry of the one that
// stayed (it lives on, unreachable by name), and no entry ever outlives its
// container. Main thread only.
//
// Container names the kind in the "not found" line through its static
// kRegistryKind ("ParticleContainer").
#include "engine/core/base/krString.h"
#include "engine/core/console/krConsoleHub.h"

#include <cstdint>
#include <map>

template <class Container> class krContainerRegistry
{
public:
    // False (nothing changes) when the key is taken.
    static bool Enter(uint32_t key, Container* container) { return Map().emplace(key, container).second; }
    static void Leave(uint32_t key) { Map().erase(key); }
    // Null when no container holds the key.
    static Container* Find(uint32_t key)
    {
        const auto found = Map().find(key);
        return found == Map().end() ? nullptr : found->second;
    }
    // As Find, with the console line of a missing container.
    static Container* FindOrReport(const krString& name)
    {
        Container* found = Find(name.Hash());
        if (!found) krConsoleHub::Printf("%ls %ls not found", krString(Container::kRegistryKind), name);
        return found;
    }
    static size_t Size() { return Map().size(); }

private:
    static std::map<uint32_t, Container*>& Map()
    {
        static std::map<uint32_t, Container*> map;
        return map;
    }
};

// A container's membership: its name's key, entered when the container enters
// a scene and erased when it leaves one and when it is destroyed.
template <class Container> class krContainerRegistration
{
public:
    krContainerRegistration() = default;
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

    void Enter(Container* container)
    {
        krContainerRegistry<Container>::Enter(key_, container);
        entered_ = true;
    }
    // Only a container that entered erases the key.
    void Leave()
    {
        if (entered_) krContainerRegistry<Container>::Leave(key_);
        entered_ = false;
    }

private:
    krString name_;
    uint32_t key_ = krString().Hash();
    bool entered_ = false;
};

// How a kind names a container of that class: bound by name while its element
// is read, when the container must already be in a scene, and resolved by the
// name's key at each use, so a container that has gone is never reached.
template <class Container> class krContainerLink
{
public:
    // The container of that name (UTF-8) when one is in a scene; otherwise the
    // console line "<kind> <name> not found" and the link unchanged.
    void Bind(const char* name)
    {
        const krString text = krString::FromUtf8(name);
        if (!krContainerRegistry<Container>::FindOrReport(text)) return;
        key_ = text.Hash();
        bound_ = true;
    }
    // Null when unbound or when the container has left its scene.
    Container* Resolve() const { return bound_ ? krContainerRegistry<Container>::Find(key_) : nullptr; }

private:
    uint32_t key_ = 0;
    bool bound_ = false;
};
