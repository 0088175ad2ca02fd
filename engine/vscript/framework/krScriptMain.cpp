/*
 * Runs one loaded script's lifetime and its host interface. The host reaches node pins by name
 * through the binding tables, and nodes reach the host through record 0's OnCall<k> and OnData<k>
 * pins, which index the host's tables. A 30-bit reference count and the shut-down flag share one
 * word. The last release shuts the nodes down and, for a heap script, queues deletion on the
 * scheduler. Node states lie back to back in the block with no stored offsets, so ShutDown,
 * GetNodeState and DestructNodes each recompute a record's place by summing the sizes of earlier
 * records whose type is known.
 */
#include "engine/vscript/framework/krScriptMain.h"

#include "engine/core/base/krAssert.h"
#include "engine/vscript/framework/krScriptNodeType.h"
#include "engine/vscript/framework/krScriptRun.h"
#include "engine/vscript/framework/krScriptStage.h"

#include <cstring>

namespace
{

// Linear search that returns the first binding whose name Equals the given one, or null; a later
// duplicate name is never reached.
template <class Binding> Binding* FindBinding(std::vector<Binding>& bindings, const krString& name)
{
    for (Binding& binding : bindings)
        if (binding.name.Equals(name)) return &binding;
    return nullptr;
}

} // namespace

krScriptMain* krScriptMain::Create()
{
    return new krScriptMain();
}

krScriptMain::krScriptMain(Embedded) : embedded_(true) {}

krScriptMain::~krScriptMain()
{
    KR_ASSERT_MAIN_THREAD();
    // Only a script that was loaded or released has a scheduler to shut down on; a deletion still
    // queued is withdrawn so DeferredDelete cannot run on freed memory.
    if (scheduler_)
    {
        ShutDown(*scheduler_);
        if (deletionQueued_) scheduler_->Cancel(deletion_);
    }
    // Destructed before the stage is told, so a stage looking at the script afterwards finds no
    // types and no nodes.
    DestructNodes();
    if (stage_) stage_->Forget(*this);
}

void krScriptMain::BindCallOut(const krString& name, void* object, krScriptCallMethod method)
{
    if (krScriptCallBinding* binding = FindBinding(callOuts_, name))
    {
        binding->object = object;
        binding->method = method;
    }
}

void krScriptMain::BindDataIn(const krString& name, krScriptDataMethod method, void* object)
{
    if (krScriptDataBinding* binding = FindBinding(dataIns_, name))
    {
        binding->method = method;
        binding->object = object;
    }
}

void krScriptMain::CallIn(krScheduler& scheduler, const krString& name)
{
    // The run guard is built before the lookup, so it spans the call even when the binding still
    // holds the unconnected default.
    const krScriptRun run(scheduler, krScriptRun::Entry::Host);
    if (const krScriptCallBinding* binding = FindBinding(callIns_, name))
        krScriptRun::Call(binding->object, binding->method, scheduler);
}

void krScriptMain::ReadDataOutBytes(krScheduler& scheduler, const krString& name, void* value, size_t size)
{
    const krScriptDataBinding* binding = FindBinding(dataOuts_, name);
    if (!binding) return;
    const krScriptRun run(scheduler, krScriptRun::Entry::Host);
    // Zero-filled and sized for the largest value, so an accessor writing a wider type than T
    // stays inside the buffer. Only size bytes go back: for a 2-byte T and a 4-byte pin, the extra
    // 2 bytes are dropped.
    alignas(16) unsigned char buffer[kScriptValueBufferBytes] = {};
    std::memcpy(buffer, value, size);
    // The accessor runs only while the level object tests true; otherwise the value goes back as
    // it came in.
    if (const krScriptLevel level; level) binding->method(binding->object, scheduler, buffer);
    std::memcpy(value, buffer, size);
}

void krScriptMain::Destroy(void* script, krScheduler& scheduler)
{
    auto* self = static_cast<krScriptMain*>(script);
    self->ShutDown(scheduler);
    self->ReleaseReference(scheduler);
}

void krScriptMain::AddRef(void* script, krScheduler&)
{
    auto* self = static_cast<krScriptMain*>(script);
    // Only the low 30 bits change, and the shut-down flag is kept: kShutDownFlag|1 becomes
    // kShutDownFlag|2.
    self->stateWord_ = (self->stateWord_ & ~kCountMask) | ((self->stateWord_ + 1) & kCountMask);
}

void krScriptMain::DelRef(void* script, krScheduler& scheduler)
{
    static_cast<krScriptMain*>(script)->ReleaseReference(scheduler);
}

void krScriptMain::ReleaseReference(krScheduler& scheduler)
{
    // kShutDownFlag|1 becomes kShutDownFlag|0, and only that zero count goes on to shut down and
    // delete.
    stateWord_ = (stateWord_ & ~kCountMask) | ((stateWord_ - 1) & kCountMask);
    if ((stateWord_ & kCountMask) != 0) return;
    if (!IsShutDown()) ShutDown(scheduler);
    // Counted down to 0 once more after AddRef, it is already on its way.
    if (embedded_ || deletionQueued_) return;
    // Kept so that the destructor can cancel the queued event.
    scheduler_ = &scheduler;
    // A delay of 0 still waits for a later scheduler pass, so the node whose call released the
    // last reference returns before the script is deleted.
    deletion_ = scheduler.ScheduleIn(this, &DeferredDelete, 0);
    deletionQueued_ = true;
}

void krScriptMain::DeferredDelete(void* script, krScheduler& scheduler)
{
    auto* self = static_cast<krScriptMain*>(script);
    if (!self) return;
    // Recorded so the destructor shuts the nodes down on the scheduler that is running now.
    self->scheduler_ = &scheduler;
    delete self;
}

void krScriptMain::Discard(krScheduler& scheduler)
{
    KR_ASSERT(!embedded_);
    scheduler_ = &scheduler;
    delete this;
}

void krScriptMain::ShutDown(krScheduler& scheduler)
{
    // The flag is set before the walk. Records with no type took no space, so they add nothing to
    // the offset.
    stateWord_ |= kShutDownFlag;
    auto* block = reinterpret_cast<unsigned char*>(block_.data());
    size_t offset = 0;
    for (size_t record = 1; record < types_.size(); ++record)
        if (const krScriptNodeType* type = types_[record])
            offset += size_t(type->factory->Shutdown(block + offset, scheduler));
}

void* krScriptMain::GetNodeState(int32_t record)
{
    // Record 0, records with no type and any index at or past types_.size() have no state.
    if (record < 1 || size_t(record) >= types_.size() || !types_[size_t(record)]) return nullptr;
    auto* block = reinterpret_cast<unsigned char*>(block_.data());
    size_t offset = 0;
    // Example: for record 3, with record 1 of size 16 and record 2 of an unknown class, the offset
    // is 16.
    for (size_t i = 1; i < size_t(record); ++i)
        if (const krScriptNodeType* type = types_[i]) offset += size_t(type->stateSize);
    return block + offset;
}

void krScriptMain::DestructNodes()
{
    auto* block = reinterpret_cast<unsigned char*>(block_.data());
    size_t offset = 0;
    for (size_t record = 1; record < types_.size(); ++record)
        if (const krScriptNodeType* type = types_[record])
            offset += size_t(type->factory->Destruct(block + offset));
    // Cleared so that a later DestructNodes, as in the destructor after an Unload, walks nothing.
    types_.clear();
}

template <int K> void krScriptMain::OnCall(void* script, krScheduler& scheduler)
{
    auto* self = static_cast<krScriptMain*>(script);
    // A K at or beyond the number of call pins out the file exports is ignored. With three
    // exported, OnCall<5> does nothing.
    if (size_t(K) < self->callOuts_.size())
    {
        const krScriptCallBinding& binding = self->callOuts_[K];
        binding.method(binding.object, scheduler);
    }
}

template <int K> void krScriptMain::OnData(void* script, krScheduler& scheduler, void* value)
{
    auto* self = static_cast<krScriptMain*>(script);
    if (size_t(K) < self->dataIns_.size())
    {
        const krScriptDataBinding& binding = self->dataIns_[K];
        binding.method(binding.object, scheduler, value);
    }
}

namespace
{

// Record 0's state is the script object, not part of the block.
class ScriptMainFactory final : public krScriptNodeFactory
{
public:
    // Record 0 takes no bytes of the block.
    int32_t Construct(void*) const override { return 0; }
    int32_t Shutdown(void*, krScheduler&) const override { return 0; }
    int32_t Destruct(void*) const override { return 0; }
    // The exports are bound by the loader, which has read and checked them.
    void Load(void*, const krScriptNodeType&, krScriptLoadContext&) const override {}
};

} // namespace

const krScriptNodeType& krScriptMain::NodeType()
{
    // Table index is the pin index in files: Destroy 0, AddRef 1, DelRef 2 and OnCall<k> at k + 3.
    // So a file reaches at most 16 host call pins out this way.
    static const krScriptCallPinIn callPinsIn[] = {
        {"Destroy", &Destroy},       {"AddRef", &AddRef},         {"DelRef", &DelRef},
        {"OnCall<0>", &OnCall<0>},   {"OnCall<1>", &OnCall<1>},   {"OnCall<2>", &OnCall<2>},
        {"OnCall<3>", &OnCall<3>},   {"OnCall<4>", &OnCall<4>},   {"OnCall<5>", &OnCall<5>},
        {"OnCall<6>", &OnCall<6>},   {"OnCall<7>", &OnCall<7>},   {"OnCall<8>", &OnCall<8>},
        {"OnCall<9>", &OnCall<9>},   {"OnCall<10>", &OnCall<10>}, {"OnCall<11>", &OnCall<11>},
        {"OnCall<12>", &OnCall<12>}, {"OnCall<13>", &OnCall<13>}, {"OnCall<14>", &OnCall<14>},
        {"OnCall<15>", &OnCall<15>},
    };
    constexpr auto dword = krScriptValueType::Dword;
    // Every OnData<k> is declared Dword, and there are 16 of them, matching the call pins.
    static const krScriptDataPinOut dataPinsOut[] = {
        {"OnData<0>", &OnData<0>, dword},   {"OnData<1>", &OnData<1>, dword},
        {"OnData<2>", &OnData<2>, dword},   {"OnData<3>", &OnData<3>, dword},
        {"OnData<4>", &OnData<4>, dword},   {"OnData<5>", &OnData<5>, dword},
        {"OnData<6>", &OnData<6>, dword},   {"OnData<7>", &OnData<7>, dword},
        {"OnData<8>", &OnData<8>, dword},   {"OnData<9>", &OnData<9>, dword},
        {"OnData<10>", &OnData<10>, dword}, {"OnData<11>", &OnData<11>, dword},
        {"OnData<12>", &OnData<12>, dword}, {"OnData<13>", &OnData<13>, dword},
        {"OnData<14>", &OnData<14>, dword}, {"OnData<15>", &OnData<15>, dword},
    };
    static const ScriptMainFactory factory;
    // State size 0 and only call pins in and data pins out. It is static, so every script shares
    // this one type.
    static const krScriptNodeType type{&factory, 0, "krScriptMain", callPinsIn, {}, {}, dataPinsOut, {}};
    return type;
}
