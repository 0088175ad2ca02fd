// Message dispatch against a direct virtual call doing the same work.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"

namespace
{

// The Ping and Pong messages carry an int32_t, and their handlers receive a pointer to it. Add and
// Del carry a uint8_t, and their handlers take no argument.
KR_MESSAGE_CLASS(BenchPing, int32_t)
KR_MESSAGE_CLASS(BenchPong, int32_t)
KR_MESSAGE_CLASS(BenchAdd, uint8_t)
KR_MESSAGE_CLASS(BenchDel, uint8_t)

// A receiver with a table of the size entity classes have.
class Counter : public krMessageReceiver
{
    KR_CLASS(Counter, krMessageReceiver)
public:
    // All four handlers are declared here, so a BenchPing sent to a Counter is found in its own
    // table.
    static void DeclareMessages(krMessageDeclarer<Counter>& messages)
    {
        messages.Handle<BenchAdd, &Counter::OnAdd>();
        messages.Handle<BenchDel, &Counter::OnDel>();
        messages.Handle<BenchPing, &Counter::OnPing>();
        messages.Handle<BenchPong, &Counter::OnPong>();
    }
    void OnAdd() { ++sum; }
    void OnDel() { --sum; }
    // With value 1, each ping adds 1, so after N sends sum equals N, which SendPing checks.
    void OnPing(int32_t* value) { sum += *value; }
    void OnPong(int32_t* value) { sum -= *value; }
    int64_t sum = 0;
};

// Handles messages of its own; ping and pong are its base's.
class DerivedCounter : public Counter
{
    KR_CLASS(DerivedCounter, Counter)
public:
    // Only the three update-phase messages are declared here. A BenchPing sent to a DerivedCounter
    // must be found through Counter's declarations, which is what the "handler in a base class"
    // pair measures.
    static void DeclareMessages(krMessageDeclarer<DerivedCounter>& messages)
    {
        messages.Handle<krPreUpdate, &DerivedCounter::OnStep>();
        messages.Handle<krUpdate, &DerivedCounter::OnStep>();
        messages.Handle<krPostUpdate, &DerivedCounter::OnStep>();
    }
    void OnStep() { ++steps; }
    int64_t steps = 0;
};

// The baseline: the same work behind one virtual call. Several classes override
// it, so the compiler cannot turn the call into a direct one.
class VirtualCounter
{
public:
    virtual ~VirtualCounter() = default;
    virtual void OnPing(int32_t* value) = 0;
    virtual void OnPong(int32_t* value) = 0;
    int64_t sum = 0;
};

// Sign is +1 or -1, which gives two distinct overriding classes besides XorCounter.
template <int Sign> class SignedCounter : public VirtualCounter
{
public:
    void OnPing(int32_t* value) override { sum += Sign * *value; }
    void OnPong(int32_t* value) override { sum -= Sign * *value; }
};

class XorCounter : public VirtualCounter
{
public:
    void OnPing(int32_t* value) override { sum ^= *value; }
    void OnPong(int32_t* value) override { sum ^= ~*value; }
};

// The pointer passes through DoNotOptimize, so the compiler cannot trace which object it points to
// and must dispatch at run time.
template <class T> T* Opaque(T* object)
{
    benchmark::DoNotOptimize(object);
    return object;
}

// One of the overriding classes, chosen at run time.
VirtualCounter* VirtualCounterOf(SignedCounter<1>& plus, SignedCounter<-1>& minus, XorCounter& exclusive)
{
    // choice is 0 at run time, so the result is always &plus. Because it is hidden from the
    // compiler, the call still goes through the vtable.
    int choice = 0;
    benchmark::DoNotOptimize(choice);
    VirtualCounter* const counters[] = {&plus, &minus, &exclusive};
    return Opaque(counters[choice]);
}

template <class Receiver> void SendPing(benchmark::State& state)
{
    Receiver object;
    // The receiver is seen only as a krMessageReceiver, so each send goes through the message
    // lookup.
    krMessageReceiver* receiver = Opaque<krMessageReceiver>(&object);
    int32_t value = 1;
    for (auto _ : state)
        krSendMessage<BenchPing>(*receiver, value);
    benchmark::DoNotOptimize(object.sum);
    // sum must equal the iteration count. Any other value means some sends were not handled, for
    // Counter or through DerivedCounter's base.
    if (object.sum != state.iterations()) state.SkipWithError("the message was not handled");
}

void VirtualPing(benchmark::State& state)
{
    SignedCounter<1> object;
    SignedCounter<-1> minus;
    XorCounter exclusive;
    VirtualCounter* receiver = VirtualCounterOf(object, minus, exclusive);
    int32_t value = 1;
    for (auto _ : state)
        receiver->OnPing(&value);
    benchmark::DoNotOptimize(object.sum);
}

void SendAlternating(benchmark::State& state)
{
    Counter object;
    krMessageReceiver* receiver = Opaque<krMessageReceiver>(&object);
    int32_t value = 1;
    // One ping before timing checks that handling works and leaves sum at 1. In the loop each ping
    // adds 1 and each pong takes 1 away, so sum stays at 1.
    krSendMessage<BenchPing>(*receiver, value);
    if (object.sum != 1) return state.SkipWithError("the message was not handled");
    for (auto _ : state)
    {
        krSendMessage<BenchPing>(*receiver, value);
        krSendMessage<BenchPong>(*receiver, value);
    }
    benchmark::DoNotOptimize(object.sum);
}

void VirtualAlternating(benchmark::State& state)
{
    SignedCounter<1> object;
    SignedCounter<-1> minus;
    XorCounter exclusive;
    VirtualCounter* receiver = VirtualCounterOf(object, minus, exclusive);
    int32_t value = 1;
    for (auto _ : state)
    {
        receiver->OnPing(&value);
        receiver->OnPong(&value);
    }
    benchmark::DoNotOptimize(object.sum);
}

BENCHMARK(SendPing<Counter>)->Name("one message repeatedly/ours");
// VirtualPing serves as the baseline of two pairs, because a virtual call does not depend on where
// the handler is declared.
BENCHMARK(VirtualPing)->Name("one message repeatedly/baseline");
BENCHMARK(SendPing<DerivedCounter>)->Name("handler in a base class/ours");
BENCHMARK(VirtualPing)->Name("handler in a base class/baseline");
BENCHMARK(SendAlternating)->Name("two messages alternating/ours");
BENCHMARK(VirtualAlternating)->Name("two messages alternating/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
