// Loading a compiled file into a script: the file's header, record table and
// exports are read and checked whole first, so that a file that cannot be loaded
// leaves the script as it was.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/framework/krScriptFileLayout.h"
#include "engine/vscript/framework/krScriptLoadContext.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptNodeRegistry.h"

#include <algorithm>

void krScriptMain::LoadCompiledScript(const krString& fileName, krScheduler& scheduler)
{
    LoadCompiledScript(fileName, scheduler, krScriptNodeRegistry::Global());
}

void krScriptMain::LoadCompiledScript(const krString& fileName, krScheduler& scheduler,
                                      const krScriptNodeRegistry& registry)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    krScriptFileLayout layout;
    const char* reason = "";
    if (!ReadScriptFileLayout(*stream, layout, reason))
    {
        krConsoleHub::Printf("^1Cannot load %ls: %s", fileName, reason);
        return;
    }
    // Every node would be of an unknown class and every link between them refused.
    if (registry.Types().empty() && layout.RecordCount() > 1)
    {
        krConsoleHub::Printf("^1Cannot load %ls: no node types are registered (scriptinit() has not run)",
                             fileName);
        return;
    }
    // States left by an earlier load would hold events and strings of their own.
    if (scheduler_ && !types_.empty()) ShutDown(*scheduler_);
    Unload();
    stateWord_ &= ~kShutDownFlag;
    scheduler_ = &scheduler;

    std::vector<void*> objects;
    PlaceNodes(layout, registry, fileName, objects);
    krScriptLoadContext context{*stream, objects, types_};
    BindExports(layout, context);
    LoadNodes(layout, context, fileName);
    if (context.refusedReference) krConsoleHub::Printf("^1Bad pin reference in %ls", fileName);
}

void krScriptMain::Unload()
{
    DestructNodes();
    block_.clear();
    // Their bindings pointed into the old block; the host's stay.
    callIns_.clear();
    dataOuts_.clear();
}

void krScriptMain::PlaceNodes(const krScriptFileLayout& layout, const krScriptNodeRegistry& registry,
                              const krString& fileName, std::vector<void*>& objects)
{
    types_.assign(size_t(layout.RecordCount()), nullptr);
    types_[0] = &NodeType();
    size_t needed = 0;
    for (size_t record = 1; record < types_.size(); ++record)
        if ((types_[record] = registry.Find(layout.records[record - 1].classId)))
            needed += size_t(types_[record]->stateSize);
    // The states are laid out by this program's sizes, whatever the file says.
    if (size_t(std::max(layout.blockSize, 0)) < needed)
        krConsoleHub::Printf("^1%ls: its nodes need %d bytes, not the %d it gives", fileName, int32_t(needed),
                             layout.blockSize);
    block_.assign((needed + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
    krConsoleHub::Printf("Allocated %d bytes of memory for script execution", GetBlockSize());

    objects.assign(types_.size(), nullptr);
    objects[0] = this;
    auto* block = reinterpret_cast<unsigned char*>(block_.data());
    size_t offset = 0;
    for (size_t record = 1; record < types_.size(); ++record)
        if (const krScriptNodeType* type = types_[record])
        {
            objects[record] = block + offset;
            offset += size_t(type->factory->Construct(block + offset));
        }
}

namespace
{

void TakeTarget(krScriptCallBinding& binding, const krScheduledEvent& target)
{
    binding.object = target.object;
    binding.method = target.handler;
}

void TakeTarget(krScriptDataBinding& binding, const krScriptDataLink& target)
{
    binding.method = target.accessor;
    binding.object = target.object;
}

// Exported pins that stand for a node's pin; one that names none keeps the
// binding that does nothing.
template <class Target, class Binding, class Find>
void BindToNodes(std::vector<Binding>& bindings, const std::vector<krScriptExportedPin>& exported, Find find)
{
    for (const krScriptExportedPin& pin : exported)
    {
        Binding& binding = bindings.emplace_back();
        binding.name = pin.name;
        Target target;
        if (pin.target.record != -1 && find(pin.target.record, pin.target.pin, target))
            TakeTarget(binding, target);
    }
}

} // namespace

void krScriptMain::BindExports(const krScriptFileLayout& layout, krScriptLoadContext& context)
{
    BindToNodes<krScheduledEvent>(callIns_, layout.callIns,
                                  [&context](int32_t record, int32_t pin, krScheduledEvent& target)
                                  { return context.FindCallIn(record, pin, target); });
    BindToNodes<krScriptDataLink>(dataOuts_, layout.dataOuts,
                                  [&context](int32_t record, int32_t pin, krScriptDataLink& target)
                                  { return context.FindDataOut(record, pin, target); });
    // The host's bindings of entries that stay are kept.
    callOuts_.resize(layout.callOuts.size());
    for (size_t i = 0; i < callOuts_.size(); ++i)
        callOuts_[i].name = layout.callOuts[i];
    dataIns_.resize(layout.dataIns.size());
    for (size_t i = 0; i < dataIns_.size(); ++i)
        dataIns_[i].name = layout.dataIns[i];
}

void krScriptMain::LoadNodes(const krScriptFileLayout& layout, krScriptLoadContext& context,
                             const krString& fileName)
{
    krReadStream& stream = context.stream;
    for (size_t record = 1; record < types_.size(); ++record)
    {
        const int32_t start = stream.Tell();
        const int32_t end = start + layout.records[record - 1].payloadBytes;
        if (const krScriptNodeType* type = types_[record])
        {
            context.payloadEnd = end;
            type->factory->Load(context.objects[record], *type, context);
            // A node type whose tables differ from the writer's reads another
            // length; the next record still starts where the file says.
            if (stream.Tell() != end)
                krConsoleHub::Printf("^1%ls: record %d holds %d bytes, its %S node read %d", fileName,
                                     int32_t(record), end - start, type->className, stream.Tell() - start);
        }
        stream.Seek(end, krStream::FromStart);
    }
}
