// The definition keys of a model node, as a hostile model carries them: the
// input is the node's key text. The armed car is made, its turret reads the
// keys, makes its weapon and enters the scene, fires every step for a second
// and is taken down: nothing crashes, hangs or turns into no number.
#include "fuzz/support/FuzzCheck.h"
#include "tests/game/weapons/krTurretDefinitionRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    {
        TurretDefinitionRig rig(TurretKeysNodes(std::string(reinterpret_cast<const char*>(data), size)));
        for (int step = 0; step < 60; ++step)
            rig.Step(true);
        for (const krTurret* turret : rig.turrets)
            FUZZ_CHECK(std::isfinite(turret->yaw) && std::isfinite(turret->pitch));
    }
    return 0;
}
