/*
 * Lists the racing HUD classes once as a tuple type and expands that list twice: once for the
 * exported class-id array and once to make and register one prototype of each class. A static flag
 * makes later registration calls return at once.
 */
#include "game/hud/krRacingHudFunctions.h"

#include "engine/menu/krMenuFunc.h"
#include "game/hud/krMenuRotatorFuncs.h"
#include "game/hud/krPlayerMap.h"
#include "game/hud/krPlayerValueFuncs.h"

#include <memory>
#include <tuple>
#include <vector>

namespace
{
using krRacingHudClasses = std::tuple<krMenuRotator, krMenuPosition, krPlayerSpeed, krPlayerRPM, krPlayerGear,
                                      krPlayerBoost, krPlayerMap, krPlayerPowerMove, krPlayerSteer,
                                      krCarBonusMessage, krSkarvolSteerFunc, krSkarvolScoreFunc>;

// The pointer only carries the tuple type and is never dereferenced, so callers pass nullptr.
template <class... Classes> std::array<int32_t, sizeof...(Classes)> IdsOf(std::tuple<Classes...>*)
{
    return {Classes::ClassId...};
}

// The prototypes live for the run.
template <class... Classes> void MakeAll(std::tuple<Classes...>*)
{
    // Never freed, so the raw pointers handed to RegisterMenuFunc stay valid until exit.
    static auto& prototypes = *new std::vector<std::unique_ptr<krMessageReceiver>>;
    (prototypes.push_back(std::make_unique<Classes>()), ...);
    for (const std::unique_ptr<krMessageReceiver>& prototype : prototypes)
        RegisterMenuFunc(prototype.get());
}
} // namespace

// Built from the same tuple as MakeAll, so the ids follow the order the prototypes are made.
const std::array<int32_t, 12> kRacingHudFunctionIds = IdsOf(static_cast<krRacingHudClasses*>(nullptr));

void RegisterRacingHudFunctions()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    MakeAll(static_cast<krRacingHudClasses*>(nullptr));
}
