// The web link's page check on any bytes: a page that passes is an http or
// https page of printable ASCII within the limit, and checking it again
// changes nothing.
#include "engine/menu/krWebPageCheck.h"
#include "fuzz/support/FuzzCheck.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string why;
    const std::optional<std::string> page =
        CheckWebPage(std::string_view(reinterpret_cast<const char*>(data), size), why);
    FUZZ_CHECK(page.has_value() == why.empty());
    if (!page) return 0;
    FUZZ_CHECK(page->size() <= kMaxWebPageBytes);
    for (const char c : *page)
        FUZZ_CHECK(c > 0x20 && c < 0x7F);
    FUZZ_CHECK(page->front() == 'h' || page->front() == 'H');
    std::string again;
    FUZZ_CHECK(CheckWebPage(*page, again) == page);
    return 0;
}
