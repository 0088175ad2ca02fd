#pragma once
// The traffic nodes' dialogs: "Spawn Traffic" (284), which both spawner nodes
// open, and "Traffic Manager" (323), which has only OK and Cancel. No value
// is range-checked.
#include "editor/dialogs/krFormDialog.h"

#include <cstdint>

class krSpawnTrafficDialog : public krFormDialog<krSpawnTrafficDialog>
{
public:
    static constexpr int32_t kResource = 284;

    krSpawnTrafficDialog();

    float SpawnIn = 0.0f;
    float SpawnOut = 0.0f;
    float Remove = 0.0f;
    int32_t Count = 0;
    int32_t Type = 0;
    int32_t FullStart = 0;
    int32_t InstantEmpty = 0;
    int32_t Lights = 0;
};

class krTrafficManagerDialog : public krFormDialog<krTrafficManagerDialog>
{
public:
    static constexpr int32_t kResource = 323;

    krTrafficManagerDialog();
};
