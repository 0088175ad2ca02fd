// Delivery to 10,000 entities: a scene broadcast and a listener-list send,
// against a plain loop over 10,000 objects behind a virtual call.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/core/scene/krScene.h"

#include <memory>
#include <vector>

namespace
{

constexpr int kEntities = 10000;

KR_MESSAGE_CLASS(BenchTick, int32_t)
KR_MESSAGE_CLASS(BenchOther, int32_t)

class BenchScene : public krScene
{
public:
    // NextId hands out ids through the scene's own TakeNextId.
    BenchScene() : krScene(1000) {}
    uint32_t NextId() override { return TakeNextId(); }
};

class Ticker : public krMessageReceiver
{
    KR_CLASS(Ticker, krMessageReceiver)
public:
    // Adding and removing from the scene do nothing here. BenchTick and BenchOther both go to
    // OnTick.
    static void DeclareMessages(krMessageDeclarer<Ticker>& messages)
    {
        messages.Handle<krSceneAdd, &Ticker::OnSceneAdd>();
        messages.Handle<krSceneDel, &Ticker::OnSceneDel>();
        messages.Handle<BenchTick, &Ticker::OnTick>();
        messages.Handle<BenchOther, &Ticker::OnTick>();
    }
    void OnSceneAdd() {}
    void OnSceneDel() {}
    void OnTick(int32_t* value) { sum += *value; }
    int64_t sum = 0;
};

// The baseline's objects. Several classes override the call, so the compiler
// cannot turn it into a direct one.
class VirtualTicker
{
public:
    virtual ~VirtualTicker() = default;
    virtual void OnTick(int32_t* value) = 0;
    int64_t sum = 0;
};

template <int Sign> class SignedTicker : public VirtualTicker
{
public:
    void OnTick(int32_t* value) override { sum += Sign * *value; }
};

class XorTicker : public VirtualTicker
{
public:
    void OnTick(int32_t* value) override { sum ^= *value; }
};

// Kind 1 gives the negative signed ticker, kind 2 the xor ticker, and any other value the positive
// one.
std::unique_ptr<VirtualTicker> MakeTicker(int kind)
{
    if (kind == 1) return std::make_unique<SignedTicker<-1>>();
    if (kind == 2) return std::make_unique<XorTicker>();
    return std::make_unique<SignedTicker<1>>();
}

struct Populated
{
    Populated()
    {
        for (int i = 0; i < kEntities; ++i)
            scene.AddEntity(std::make_unique<Ticker>());
        // The list is registered for BenchTick only, and it gains its members through the scene it
        // listens to.
        list.AddMessageId(BenchTick::ClassId);
        scene.AddListener(&list);
    }
    BenchScene scene;
    krListenerList list;
};

// The scene holds every entity and, once a send has gone, the list has each as a member.
bool Holds(Populated& world)
{
    // Sending with value 0 fills the list's membership without changing any sum. The function then
    // checks that both the scene and the list count exactly 10,000.
    int32_t value = 0;
    world.list.Send<BenchTick>(value);
    return world.scene.GetEntityCount() == kEntities && world.list.GetMembers().size() == size_t(kEntities);
}

void BroadcastToScene(benchmark::State& state)
{
    Populated world;
    if (!Holds(world)) return state.SkipWithError("the scene does not hold every entity");
    int32_t value = 1;
    // The result of the broadcast is kept alive so the call cannot be discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.scene.Broadcast<BenchTick>(value));
}

void ListenerSend(benchmark::State& state)
{
    Populated world;
    if (!Holds(world)) return state.SkipWithError("the list does not hold every entity");
    int32_t value = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.list.Send<BenchTick>(value));
}

void PlainLoop(benchmark::State& state)
{
    // kind is 0 at run time, so every object is SignedTicker<1>. Because kind is hidden, the
    // compiler still cannot devirtualize the calls.
    int kind = 0;
    benchmark::DoNotOptimize(kind);
    std::vector<std::unique_ptr<VirtualTicker>> objects;
    for (int i = 0; i < kEntities; ++i)
        objects.push_back(MakeTicker(kind));
    benchmark::DoNotOptimize(objects.data());
    int32_t value = 1;
    for (auto _ : state)
    {
        for (const auto& object : objects)
            object->OnTick(&value);
        // ClobberMemory forces the sums to be written back on every iteration instead of being
        // kept in registers.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BroadcastToScene)->Name("scene broadcast to 10000/ours")->Unit(benchmark::kMicrosecond);
// PlainLoop serves as the baseline for both the broadcast pair and the listener-list pair.
BENCHMARK(PlainLoop)->Name("scene broadcast to 10000/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListenerSend)->Name("listener list send to 10000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Name("listener list send to 10000/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
