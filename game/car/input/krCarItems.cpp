// The car's item: the weapon entry it has armed, used by the player's key or
// by the race AI.
#include "game/car/krNewCar.h"

void krNewCar::UseItem(int32_t item)
{
    if (item < 0 || !settings || size_t(item) >= settings->Weapons.size()) return;
    FireWeapon(item);
    // Firing moves the armed weapon to the last one.
    lastWeapon = item;
    if (weapon == item) weapon = -1;
}
