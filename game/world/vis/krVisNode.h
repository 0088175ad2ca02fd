#pragma once
// The visibility record of one sample point: per reference id (key) the
// entities and vis nodes seen from it, the traffic nodes chosen for it and the
// vis nodes linked to them. The node owns its lists, not what they point to;
// a null slot is a reference that did not resolve and every user skips it.
#include <cstdint>
#include <memory>
#include <vector>

class krCarNet;
class krMessageReceiver;
class krReadStream;
class krScene;
class krVisNode;
class krVisSampleNode;
class krWriteStream;
struct krNetNode;

struct krVisEntry
{
    // 0 is the node's own view.
    int32_t key = 0;
    std::vector<krMessageReceiver*> visibleEntities;
    std::vector<krVisNode*> visibleNodes;
};

// What stored references resolve against; a null member is not there.
struct krVisNodeLinks
{
    // Entities by id.
    const krScene* scene = nullptr;
    // The racing scene's vis nodes, by index.
    const std::vector<std::unique_ptr<krVisSampleNode>>* nodes = nullptr;
    // The traffic net, the first of the car-net pair.
    const krCarNet* trafficNet = nullptr;
};

// How a stored record read: every reference resolved, some did not (their
// slots stay empty), or a count or index did not fit the file (stop loading).
enum class krVisReadResult : int32_t
{
    Broken = -1,
    Unmatched = 0,
    Matched = 1,
};

class krVisNode
{
public:
    krVisNode() = default;
    krVisNode(const krVisNode&) = delete;
    krVisNode& operator=(const krVisNode&) = delete;
    virtual ~krVisNode() = default;

    // Index of the entry with the key, appended with empty lists when missing.
    int32_t FindOrAddEntry(int32_t key);
    // The first entry with the key, or the program's one empty entry.
    const krVisEntry& FindEntry(int32_t key) const;
    krVisEntry& GetEntry(int32_t key) { return entries[size_t(FindOrAddEntry(key))]; }

    // Entries and traffic list. Non-zero keys and entity ids move by the id
    // base; the id -1 of an empty slot stays empty. Counts are checked against
    // the bytes left before anything is allocated.
    virtual krVisReadResult Read(const krVisNodeLinks& links, krReadStream& in, int32_t idBase);
    virtual void SaveVisNode(krWriteStream& out) const;
    // The key-0 entries' entity lists only, every value byte-swapped.
    virtual void SaveVisNodeSwapped(krWriteStream& out) const;

    // The entity leaves every entry.
    void Forget(const krMessageReceiver* entity);

    std::vector<krVisEntry> entries;
    std::vector<const krNetNode*> trafficNodes;
    // The net the traffic nodes belong to; their stored indices are into it.
    const krCarNet* trafficNet = nullptr;
    // Element i: the vis node nearest to traffic node i.
    std::vector<krVisNode*> linkedNodes;
    // Position in the racing scene's node list.
    int32_t index = 0;
};

// The empty entry of a missing key; nobody writes to it.
extern const krVisEntry krEmptyVisEntry;
