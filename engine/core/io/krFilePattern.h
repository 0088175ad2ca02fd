#pragma once
// File-name patterns as folder listings take them: '*' matches any run of
// characters, '?' any one, everything else itself regardless of case. As on the
// system the data was made for, a pattern ending in ".*" also matches names
// without a dot ("*.*" lists everything), and a pattern ending in "*." matches
// only names without a dot ("*." lists the names without an extension).
#include <string_view>

bool krMatchFilePattern(std::u16string_view pattern, std::u16string_view name);
