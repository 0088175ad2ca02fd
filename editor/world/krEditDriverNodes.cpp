/*
 * Implements the three driver nodes on top of krEditWorldNode. Each declares only the shared node
 * messages and registers its link storages in the constructor before Refresh. Where a node has
 * settings, it copies its fields into the dialog and back through RunSettings. OnCopied empties
 * the run-time results, the driven cars and the driver id, that a copied node must not share with
 * its source.
 */
#include "editor/world/krEditDriverNodes.h"

#include "editor/dialogs/krNodeDialogs.h"

void krEditCreateAIDriverTrigger::DeclareMessages(krMessageDeclarer<krEditCreateAIDriverTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCreateAIDriverTrigger::krEditCreateAIDriverTrigger() : krEditWorldNode(3)
{
    // targetLinks takes Target links and pathLinks takes Subject links; Refresh comes after both
    // are registered.
    AddLinkStorage(&krCreateAIDriver::targetLinks, krLinkKind::Target);
    AddLinkStorage(&krCreateAIDriver::pathLinks, krLinkKind::Subject);
    Refresh();
}

bool krEditCreateAIDriverTrigger::SupportsLinkKind(int32_t kind) const
{
    // A range check only: any kind in [0, krLinkKind::Count) is accepted, even one with no storage
    // registered for it; -1 or Count itself is refused.
    return kind >= 0 && kind < krLinkKind::Count;
}

bool krEditCreateAIDriverTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    // Each bool flag goes into the dialog through CheckOf and comes back through FlagOf; strings
    // cross as UTF-8, and numbers pass unchanged.
    krCreateAIDriverDialog dialog;
    dialog.FollowPath = CheckOf(followPath);
    dialog.FirstPathNode = firstPathNode.ToUtf8();
    dialog.WeaponLevel = weaponLevel;
    dialog.SpawnNearTarget = CheckOf(spawnNearTarget);
    dialog.RespawnNearTarget = CheckOf(respawnNearTarget);
    dialog.SpawnRockets = CheckOf(spawnRockets);
    dialog.TurnOnHorn = CheckOf(hornOn);
    dialog.TurnOnLights = CheckOf(lightsOn);
    dialog.NonAggressive = CheckOf(nonAggressive);
    dialog.MaxVelocity = maxVelocity;
    dialog.MaxAcceleration = maxAcceleration;
    dialog.AllowWeaponControl = CheckOf(weaponControl);
    dialog.AllowBoostControl = CheckOf(boostControl);
    dialog.CrushTraffic = CheckOf(crushTraffic);
    dialog.Driver = driverName.ToUtf8();
    dialog.Priority = priority;
    return RunSettings(dialog,
                       [&]
                       {
                           followPath = FlagOf(dialog.FollowPath);
                           firstPathNode = krString::FromUtf8(dialog.FirstPathNode.c_str());
                           weaponLevel = dialog.WeaponLevel;
                           spawnNearTarget = FlagOf(dialog.SpawnNearTarget);
                           respawnNearTarget = FlagOf(dialog.RespawnNearTarget);
                           spawnRockets = FlagOf(dialog.SpawnRockets);
                           hornOn = FlagOf(dialog.TurnOnHorn);
                           lightsOn = FlagOf(dialog.TurnOnLights);
                           nonAggressive = FlagOf(dialog.NonAggressive);
                           maxVelocity = dialog.MaxVelocity;
                           maxAcceleration = dialog.MaxAcceleration;
                           weaponControl = FlagOf(dialog.AllowWeaponControl);
                           boostControl = FlagOf(dialog.AllowBoostControl);
                           crushTraffic = FlagOf(dialog.CrushTraffic);
                           driverName = krString::FromUtf8(dialog.Driver.c_str());
                           priority = dialog.Priority;
                       });
}

void krEditCreateAIDriverTrigger::OnCopied()
{
    // Empties drivenCars so the copy starts with none of the source's cars.
    drivenCars.clear();
}

void krEditCreateAIDriverTrigger::RefreshTexts()
{
    // The three lines hold the spawn, respawn and path flags in that order, which differs from the
    // order the dialog sets them.
    textLines.SetLine(0, FlagLine(u"Random spawn: %s", spawnNearTarget));
    textLines.SetLine(1, FlagLine(u"Random respawn: %s", respawnNearTarget));
    textLines.SetLine(2, FlagLine(u"Follow path: %s", followPath));
}

void krEditCreateDriverTrigger::DeclareMessages(krMessageDeclarer<krEditCreateDriverTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCreateDriverTrigger::krEditCreateDriverTrigger() : krEditWorldNode(1)
{
    // Only Target storage is registered, and there is no ShowSettings or RefreshTexts override
    // here, so both come from the base.
    AddLinkStorage(&krCreateHumanDriver::targetLinks, krLinkKind::Target);
    Refresh();
}

void krEditCreateDriverTrigger::OnCopied()
{
    // Resets driverId to 0 so the copy keeps no id from the source.
    driverId = 0;
}

void krEditDestroyAIDriver::DeclareMessages(krMessageDeclarer<krEditDestroyAIDriver>& messages)
{
    DeclareNodeMessages(messages);
}

krEditDestroyAIDriver::krEditDestroyAIDriver() : krEditWorldNode(1)
{
    Refresh();
}

bool krEditDestroyAIDriver::ShowSettings(ui::WindowId /*parent*/)
{
    krDestroyAIDriverDialog dialog;
    dialog.KeepCar = CheckOf(keepCar);
    // keepCar is the one value edited, as a checkbox.
    return RunSettings(dialog, [&] { keepCar = FlagOf(dialog.KeepCar); });
}

void krEditDestroyAIDriver::RefreshTexts()
{
    textLines.SetLine(0, FlagLine(u"Keep Car : %s", keepCar));
}
