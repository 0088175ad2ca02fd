#pragma once
// Effect parts and emitter kinds that ask the game are made for the game of
// the effect that reads them; the rest never see it.
#include <memory>
#include <type_traits>

class krRunningGame;

template <class Made> std::unique_ptr<Made> NewForGame(krRunningGame& game)
{
    if constexpr (std::is_constructible_v<Made, krRunningGame&>)
        return std::make_unique<Made>(game);
    else
        return std::make_unique<Made>();
}
