#pragma once
// Pages a menu file may give a web link: plain ones that open, and hostile ones
// that must open nothing (other schemes, options, blanks and control
// characters, one byte over the limit, nothing at all).
#include <cstddef>
#include <string>
#include <vector>

namespace menufix
{

inline constexpr size_t kWebPageLimit = 2048;

inline std::vector<std::string> PlainWebPages()
{
    return {"https://example.org/", "HTTP://Example.org/a?b=c#d", "http://x/\xc3\xa9",
            "http://" + std::string(kWebPageLimit - 7, 'a')};
}

inline std::vector<std::string> HostileWebPages()
{
    return {"file:///etc/passwd",
            "javascript:x",
            "data:,x",
            "mailto:a@b",
            "-x",
            "http://a b",
            "http://a\nb",
            "https://a\tb",
            "http://a\x7f",
            "http://" + std::string(kWebPageLimit - 6, 'a'),
            "",
            "http://",
            "httpx://a",
            "ftp://a"};
}

} // namespace menufix
