#pragma once
// Stand-in for the game menus' car set-up record until the garage and option
// menus are built: the record a game start gives each player, with its
// defaults. Delete with krCarSetupRecordStandIn.cpp when the game menu
// functions land.
#include "game/base/records/krPlayerSetup.h"

#include <cstdint>

struct krCarSetupRecord
{
    // The car creation node's default settings (skin 0, no variants, a white
    // colour), the tuning file "PC.XML", both tuning arrays and the colour at
    // 1.0, the three limits at 1000, and the byte given (the manual-gear
    // switch); everything else zero.
    explicit krCarSetupRecord(uint8_t builderByte);

    krCarSetupBlock block;
};
