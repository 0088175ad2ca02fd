#pragma once
// One loaded visual script. It owns the block in which its nodes' states live,
// knows each record's node type and shows the script to its host as four tables
// of named pins: call pins in and data pins out that the loader binds to nodes,
// call pins out and data pins in that the host binds. It is also record 0 of its
// own script: the call pins Destroy, AddRef, DelRef and "OnCall<k>", and the data
// pins "OnData<k>", through which nodes reach the host's bindings. Names the
// script does not export are ignored. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/vscript/framework/krScriptPins.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class krScriptNodeRegistry;
class krScriptStage;
struct krScriptFileLayout;
struct krScriptLoadContext;
struct krScriptNodeType;

struct krScriptCallBinding
{
    krString name;
    void* object = nullptr;
    krScriptCallMethod method = UnconnectedCallPin().handler;
};

struct krScriptDataBinding
{
    krString name;
    krScriptDataMethod method = &IgnoreScriptData;
    void* object = nullptr;
};

class krScriptMain
{
public:
    // A script of its own on the heap with one reference: Destroy, or DelRef
    // taking the last reference, shuts its nodes down and queues its deletion on
    // the scheduler, so that it never goes inside a call of one of its nodes.
    static krScriptMain* Create();
    // A script inside another object's state: Destroy and the last DelRef only
    // shut it down; its owner destroys it.
    struct Embedded
    {
    };
    explicit krScriptMain(Embedded);
    // Shuts the nodes down once more (a node may have queued work after the
    // first time), destructs them and withdraws a queued deletion. A script goes
    // before the scheduler it ran on.
    ~krScriptMain();
    krScriptMain(const krScriptMain&) = delete;
    krScriptMain& operator=(const krScriptMain&) = delete;

    // Loads "<name>.XSC" into the script. A missing, short, foreign or damaged
    // file, and a file of nodes while the registry is empty, get a console line
    // and leave the script as it was; otherwise the
    // nodes loaded before are shut down and destructed first. Bad references
    // keep their pins unconnected ("^1Bad pin reference in <name>").
    void LoadCompiledScript(const krString& fileName, krScheduler& scheduler,
                            const krScriptNodeRegistry& registry);
    void LoadCompiledScript(const krString& fileName, krScheduler& scheduler);

    // The first pin of that name (without case) takes the binding.
    void BindCallOut(const krString& name, void* object, krScriptCallMethod method);
    void BindDataIn(const krString& name, krScriptDataMethod method, void* object);
    void CallIn(krScheduler& scheduler, const krString& name);
    // A name the script does not export leaves the value as it was; a pin of
    // another type writes no more than the value holds.
    template <class T> void ReadDataOut(krScheduler& scheduler, const krString& name, T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kScriptValueBufferBytes);
        ReadDataOutBytes(scheduler, name, &value, sizeof(T));
    }

    // Record 0's call pins in 0 to 2.
    static void Destroy(void* script, krScheduler& scheduler);
    static void AddRef(void* script, krScheduler& scheduler);
    static void DelRef(void* script, krScheduler& scheduler);
    // For an owner that ends before its scheduler runs again: deletes the
    // script now (a heap script only).
    void Discard(krScheduler& scheduler);
    // Every node withdraws what it has pending in the scheduler; sets the
    // shut-down flag. Safe to repeat.
    void ShutDown(krScheduler& scheduler);

    // Adopted by its stage, which discards it when it ends; the script leaves
    // the stage when it goes.
    void SetStage(krScriptStage* stage) { stage_ = stage; }

    int32_t GetReferenceCount() const { return int32_t(stateWord_ & kCountMask); }
    bool IsShutDown() const { return (stateWord_ & kShutDownFlag) != 0; }
    bool IsDeletionQueued() const { return deletionQueued_; }
    int32_t GetBlockSize() const { return int32_t(block_.size() * sizeof(uint64_t)); }
    int32_t GetRecordCount() const { return int32_t(types_.size()); }
    // The state of the node of that record; null for record 0, a record of a
    // class the registry did not know and one out of range.
    void* GetNodeState(int32_t record);

    // The node type of record 0; no registry holds it.
    static const krScriptNodeType& NodeType();

private:
    static constexpr uint32_t kCountMask = (1u << 30) - 1;
    static constexpr uint32_t kShutDownFlag = 1u << 30;

    krScriptMain() = default;

    template <int K> static void OnCall(void* script, krScheduler& scheduler);
    template <int K> static void OnData(void* script, krScheduler& scheduler, void* value);
    static void DeferredDelete(void* script, krScheduler& scheduler);

    void ReadDataOutBytes(krScheduler& scheduler, const krString& name, void* value, size_t size);
    void ReleaseReference(krScheduler& scheduler);
    // Every node, walked in record order; the states' places are recomputed
    // from the sizes the factories return, as the loader laid them out.
    void DestructNodes();
    void Unload();
    void PlaceNodes(const krScriptFileLayout& layout, const krScriptNodeRegistry& registry,
                    const krString& fileName, std::vector<void*>& objects);
    void BindExports(const krScriptFileLayout& layout, krScriptLoadContext& context);
    void LoadNodes(const krScriptFileLayout& layout, krScriptLoadContext& context, const krString& fileName);

    uint32_t stateWord_ = 1;
    std::vector<uint64_t> block_;
    std::vector<const krScriptNodeType*> types_;
    std::vector<krScriptCallBinding> callIns_;
    std::vector<krScriptCallBinding> callOuts_;
    std::vector<krScriptDataBinding> dataIns_;
    std::vector<krScriptDataBinding> dataOuts_;
    krScheduler* scheduler_ = nullptr;
    krScriptStage* stage_ = nullptr;
    krScheduledEventHandle deletion_;
    bool embedded_ = false;
    bool deletionQueued_ = false;
};
