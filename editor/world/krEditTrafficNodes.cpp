/*
 * Links the two spawner nodes and the traffic manager to their dialogs. Both spawners share the
 * "Spawn Traffic" dialog through ShowParameters and TakeParameters, which move the seven shared
 * parameters; only the traffic spawner then adds its lights flag. Each OnCopied clears what the
 * running mission built, so a copy starts without the source's listeners or pedestrians.
 */
#include "editor/world/krEditTrafficNodes.h"

#include "editor/dialogs/krSettingsDialogs.h"

namespace
{

// The seven values both spawners have; "Lights" is the traffic's alone.
void ShowParameters(krSpawnTrafficDialog& dialog, const krSpawnerParameters& parameters)
{
    dialog.SpawnIn = parameters.spawnIn;
    dialog.SpawnOut = parameters.spawnOut;
    dialog.Remove = parameters.removeDistance;
    dialog.Count = parameters.count;
    dialog.Type = parameters.type;
    dialog.FullStart = CheckOf(parameters.fullStart);
    dialog.InstantEmpty = CheckOf(parameters.instantEmpty);
    // Cleared here so the pedestrian dialog shows it unchecked; the traffic spawner sets it
    // afterwards.
    dialog.Lights = 0;
}

// Lights is never read here; only the traffic spawner reads it, in its own lambda.
void TakeParameters(const krSpawnTrafficDialog& dialog, krSpawnerParameters& parameters)
{
    parameters.spawnIn = dialog.SpawnIn;
    parameters.spawnOut = dialog.SpawnOut;
    parameters.removeDistance = dialog.Remove;
    parameters.count = dialog.Count;
    parameters.type = dialog.Type;
    parameters.fullStart = FlagOf(dialog.FullStart);
    parameters.instantEmpty = FlagOf(dialog.InstantEmpty);
}

} // namespace

void krEditSpawnTraffic::DeclareMessages(krMessageDeclarer<krEditSpawnTraffic>& messages)
{
    DeclareNodeMessages(messages);
}

bool krEditSpawnTraffic::ShowSettings(ui::WindowId /*parent*/)
{
    krSpawnTrafficDialog dialog;
    ShowParameters(dialog, parameters);
    // This must follow ShowParameters, which has just set Lights to 0.
    dialog.Lights = CheckOf(lights);
    return RunSettings(dialog,
                       [&]
                       {
                           TakeParameters(dialog, parameters);
                           lights = FlagOf(dialog.Lights);
                       });
}

void krEditSpawnTraffic::OnCopied()
{
    listeners.clear();
}

void krEditSpawnPedestrians::DeclareMessages(krMessageDeclarer<krEditSpawnPedestrians>& messages)
{
    DeclareNodeMessages(messages);
}

bool krEditSpawnPedestrians::ShowSettings(ui::WindowId /*parent*/)
{
    krSpawnTrafficDialog dialog;
    ShowParameters(dialog, parameters);
    return RunSettings(dialog, [&] { TakeParameters(dialog, parameters); });
}

void krEditSpawnPedestrians::OnCopied()
{
    // Activity, spawned pedestrians and the pedestrian net are reset, so the copy starts inactive
    // and owns none.
    active = 0;
    spawned.clear();
    pedNet = nullptr;
}

void krEditTrafficManager::DeclareMessages(krMessageDeclarer<krEditTrafficManager>& messages)
{
    DeclareNodeMessages(messages);
}

krEditTrafficManager::krEditTrafficManager() : krEditWorldNode(1)
{
    Refresh();
}

krEditTrafficManager::krEditTrafficManager(const krEditTrafficManager& source) : krEditWorldNode(source)
{
    // After the base copy, the trigger's fields are assigned once more from the source.
    krTrigger::operator=(source);
}

bool krEditTrafficManager::ShowSettings(ui::WindowId /*parent*/)
{
    krTrafficManagerDialog dialog;
    // An empty take: OK only calls Refresh, which sets the line and colours again.
    return RunSettings(dialog, [] {});
}
