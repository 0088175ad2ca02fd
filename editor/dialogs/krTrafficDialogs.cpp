/*
 * Binds the spawn-traffic dialog's eight controls to its members through one row table. The
 * traffic manager dialog gets an empty table, so it exchanges no values.
 */
#include "editor/dialogs/krTrafficDialogs.h"

namespace
{

using Spawn = krSpawnTrafficDialog;
const Spawn::Row kSpawnRows[] = {
    {1100, "Spawn In", krRowKind::Number, &Spawn::SpawnIn},
    {1101, "Spawn Out", krRowKind::Number, &Spawn::SpawnOut},
    {1102, "Remove", krRowKind::Number, &Spawn::Remove},
    {1103, "Count", krRowKind::Integer, &Spawn::Count},
    {1033, "Type", krRowKind::Integer, &Spawn::Type},
    {1034, "Full Start", krRowKind::Flag, &Spawn::FullStart},
    {1036, "Instant Empty", krRowKind::Flag, &Spawn::InstantEmpty},
    {1037, "Lights", krRowKind::Flag, &Spawn::Lights},
};

} // namespace

// kResource keeps the resource id beside the class that opens it.
krSpawnTrafficDialog::krSpawnTrafficDialog() : krFormDialog(kResource, "Spawn Traffic", kSpawnRows) {}

krTrafficManagerDialog::krTrafficManagerDialog() : krFormDialog(kResource, "Traffic Manager", {}) {}
