#pragma once
// The chat a lobby keeps: the last entries, each with its id and speaker, read
// back by id.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace lobby
{

struct LobbyChatEntry
{
    int32_t id = 0;
    uint64_t user = 0;
    std::vector<uint8_t> bytes;
};

class LobbyChatRing
{
public:
    // Entries kept per lobby.
    static constexpr size_t kEntriesKept = 64;

    // Keeps the entry, forgetting the oldest beyond the ring's size.
    void Add(LobbyChatEntry entry);
    // The entry's bytes copied into the buffer; its count (0 for no entry,
    // and then user is 0).
    size_t Read(int32_t id, uint64_t& user, std::span<uint8_t> buffer) const;
    size_t Size() const { return entries_.size(); }

private:
    std::deque<LobbyChatEntry> entries_;
};

} // namespace lobby
