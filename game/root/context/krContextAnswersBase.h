#pragma once
// The game context the root's answers to the running game's questions come
// from, and its layer; both null while there is none.
#include "game/base/krRunningGame.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"

class krContextAnswersBase : public krRunningGame
{
public:
    const krEngineServices& GetServices() const override
    {
        return Context() ? Context()->Services() : ProgramServices();
    }

protected:
    virtual krGameContext* Context() const = 0;
    krGameLayer* Layer() const { return Context() ? Context()->gameLayer.get() : nullptr; }
};
