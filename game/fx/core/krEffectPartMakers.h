#pragma once
// The timed components an effect file may declare that higher rungs build (the
// action trigger of the missions): start-up registers a maker per element
// name, and the effect's reader makes one prototype per element through it.
#include "game/fx/core/krNewForGame.h"

class krMessageReceiver;
class krRunningGame;
class krXmlElementHandler;

// A new component in its default state: one object seen through both interfaces.
struct krEffectPart
{
    krMessageReceiver* receiver = nullptr;
    krXmlElementHandler* handler = nullptr;
};
// Made for the game of the effect being read.
using krEffectPartMaker = krEffectPart (*)(krRunningGame& game);

// The maker of a class that is both (a new object in its default state).
template <class Part> krEffectPart MakeEffectPart(krRunningGame& game)
{
    auto* part = NewForGame<Part>(game);
    return {part, part};
}

// A later maker for the same name (any letter case) replaces the earlier one.
void RegisterEffectPartMaker(const char* elementName, krEffectPartMaker maker);
// Null when no maker has the name (any letter case).
krEffectPartMaker FindEffectPartMaker(const char* elementName);
