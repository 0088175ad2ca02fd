// One world step's input reads of eight human cars through their key bindings
// (the actions a car's input reads each step: throttle, brake, steering,
// handbrake, boost, ram, horn, special, respawn, lights and the three fire
// keys, each bound to one key of the keyboard), against reading the same codes
// from the input device directly (goal: at most 1.5). The device is the
// engine's over the scripted input system, a few keys held.
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krKeyBindingTable.h"
#include "tests/support/krScriptedInput.h"

#include <array>
#include <vector>

namespace
{

constexpr int32_t kKeyBindingReadsCars = 8;

enum class krRead
{
    IsDown,
    GetValue,
    WasPressed,
};

struct krActionRead
{
    krKeyAction action;
    krRead read;
};

constexpr std::array<krActionRead, 15> kActionReads = {{
    {krKeyAction::RespawnKey, krRead::WasPressed},
    {krKeyAction::ForwardKey, krRead::IsDown},
    {krKeyAction::ForwardKey, krRead::GetValue},
    {krKeyAction::ReverseKey, krRead::IsDown},
    {krKeyAction::ReverseKey, krRead::GetValue},
    {krKeyAction::RightKey, krRead::GetValue},
    {krKeyAction::LeftKey, krRead::GetValue},
    {krKeyAction::HandBrakeKey, krRead::GetValue},
    {krKeyAction::BoostKey, krRead::IsDown},
    {krKeyAction::RamKeyLeft, krRead::WasPressed},
    {krKeyAction::RamKeyRight, krRead::WasPressed},
    {krKeyAction::HornKey, krRead::IsDown},
    {krKeyAction::CarUniqueKey, krRead::IsDown},
    {krKeyAction::ToggleLightsKey, krRead::WasPressed},
    {krKeyAction::RespawnKey, krRead::WasPressed},
}};

struct krBoundRead
{
    const krKeyBinding* binding;
    int32_t code;
    krRead read;
};

// Every read of every car, each binding on its own keyboard key.
struct krReadsRig
{
    krReadsRig()
    {
        previous = krEngine::Global().ReplaceInput(&input.device);
        RegisterKeyBindings();
        int32_t nextCode = 2;
        auto bind = [&](krKeyControl& binding, krRead read)
        {
            if (binding.codes[0] < 0) binding.codes[0] = nextCode++;
            reads.push_back({&binding, binding.codes[0], read});
        };
        for (int32_t car = 0; car < kKeyBindingReadsCars; ++car)
        {
            const int32_t player = car % kKeyPlayerCount;
            for (const krActionRead& r : kActionReads)
                bind(ActionKey(r.action, player), r.read);
            for (int32_t i = 0; i < kFireKeyCount; ++i)
            {
                bind(GroupKey(krKeyGroup::FireKeys, i, player), krRead::IsDown);
                bind(GroupKey(krKeyGroup::FireKeys, i, player), krRead::WasPressed);
            }
        }
        for (int32_t code : {2, 5, 9, 20})
            input.Press(code);
        input.Update();
    }
    ~krReadsRig() { krEngine::Global().ReplaceInput(previous); }

    ScriptedInput input;
    krInput* previous = nullptr;
    std::vector<krBoundRead> reads;
};

void ThroughBindings(benchmark::State& state)
{
    krReadsRig rig;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const krBoundRead& r : rig.reads)
            switch (r.read)
            {
            case krRead::IsDown:
                sum += r.binding->IsDown() ? 1.0f : 0.0f;
                break;
            case krRead::GetValue:
                sum += r.binding->GetValue();
                break;
            case krRead::WasPressed:
                sum += r.binding->WasPressed() ? 1.0f : 0.0f;
                break;
            }
        benchmark::DoNotOptimize(sum);
    }
}

void FromTheDevice(benchmark::State& state)
{
    krReadsRig rig;
    krInput& device = rig.input.device;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const krBoundRead& r : rig.reads)
            switch (r.read)
            {
            case krRead::IsDown:
                sum += device.GetValue(r.code) >= 0.5f ? 1.0f : 0.0f;
                break;
            case krRead::GetValue:
                sum += device.GetValue(r.code);
                break;
            case krRead::WasPressed:
                sum += device.WasPressed(r.code) ? 1.0f : 0.0f;
                break;
            }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(ThroughBindings)->Name("input reads of 8 cars/ours")->Unit(benchmark::kNanosecond);
BENCHMARK(FromTheDevice)->Name("input reads of 8 cars/baseline")->Unit(benchmark::kNanosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
