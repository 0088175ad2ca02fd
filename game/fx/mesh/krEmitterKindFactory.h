#pragma once
// What an effect file's emitter element names ("SparkEmitter", ...): a factory
// of the emitter kind in its default state, which the entity emitter then reads
// its definition into. Start-up registers one factory per kind name.
#include "game/base/krRunningGame.h"
#include "game/fx/core/krNewForGame.h"

#include <memory>

class krEntityEmitterKind;

class krEmitterKindFactory
{
public:
    virtual ~krEmitterKindFactory() = default;
    // The kind for the emitter of an effect of that game.
    virtual std::unique_ptr<krEntityEmitterKind> Create(krRunningGame& game) = 0;
};

template <class Kind> std::unique_ptr<krEntityEmitterKind> MakeEmitterKind(krRunningGame& game)
{
    return NewForGame<Kind>(game);
}
