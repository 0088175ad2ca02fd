#pragma once
// What the pool containers share: a batch renderer with a name, parented to
// the world's parameter block, in its game's table of named containers while
// it is in a scene, never copied per effect instance.
#include "game/base/krRunningGame.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"

template <class Renderer, class Container> class krNamedPool : public Renderer, public krXmlElementHandler
{
public:
    explicit krNamedPool(krRunningGame& game) : Renderer(game), registration_(game)
    {
        this->SetParent(game.GetWorldParams());
    }

    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(static_cast<Container*>(this)); }
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }

protected:
    krContainerRegistration<Container> registration_;
};
