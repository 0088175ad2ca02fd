// The replay reader on fuzz-made files: it ends, reads nothing outside the
// file, keeps only key-trigger firings as the recorder writes them, and keeps
// no more entries than the file has room for.
#include "fuzz/support/FuzzCheck.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/root/replay/krReplayFile.h"
#include "game/root/replay/krReplayFormat.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<krReplayContents> contents =
        ReadReplayFile(std::span<const uint8_t>(data, size), krString(u"fuzz.krReplay"));
    if (!contents) return 0;
    FUZZ_CHECK(contents->version == 1 || contents->version == 2);
    const size_t setup =
        contents->players.size() * size_t(krReplayFormat::MinPlayerEntrySize(contents->version)) +
        contents->scripts.size() * 4;
    const size_t events = contents->events.size() * size_t(krReplayFormat::kEventHeaderSize + 4);
    FUZZ_CHECK(size_t(krReplayFormat::kHeaderOffset) + setup + events <= size);
    for (const krReplayEvent& event : contents->events)
    {
        FUZZ_CHECK(event.messageId == krKeyTriggerFire::ClassId);
        FUZZ_CHECK(event.payload.size() == 4);
        FUZZ_CHECK(event.connection1 == 0 && event.connection2 == 0);
    }
    return 0;
}
