#pragma once
// The timed components an effect file may declare that higher rungs build (the
// action trigger of the missions): start-up registers a maker per element
// name, and the effect's reader makes one prototype per element through it.
#include "game/fx/core/krNewForGame.h"

#include <memory>
#include <utility>

class krMessageReceiver;
class krRunningGame;
class krXmlElementHandler;

// A new component in its default state: one object seen through both interfaces.
struct krEffectPart
{
    std::unique_ptr<krMessageReceiver> receiver;
    // The same object as receiver, not owned.
    krXmlElementHandler* handler = nullptr;
};
// Made for the game of the effect being read.
using krEffectPartMaker = krEffectPart (*)(krRunningGame& game);

// A made component of a class that is both.
template <class Part> krEffectPart EffectPartOf(std::unique_ptr<Part> part)
{
    krXmlElementHandler* handler = part.get();
    return {std::move(part), handler};
}

// The maker of a class that is both (a new object in its default state).
template <class Part> krEffectPart MakeEffectPart(krRunningGame& game)
{
    return EffectPartOf(NewForGame<Part>(game));
}

// A later maker for the same name (any letter case) replaces the earlier one.
void RegisterEffectPartMaker(const char* elementName, krEffectPartMaker maker);
// Null when no maker has the name (any letter case).
krEffectPartMaker FindEffectPartMaker(const char* elementName);
