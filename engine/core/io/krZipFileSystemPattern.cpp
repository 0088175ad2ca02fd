/*
 * Lists the readable archive entries whose names fit a folder-plus-wildcard pattern. SplitName
 * cuts a backslash path into folder, stem and extension. ListFiles keeps only entries whose folder
 * equals the pattern's folder exactly, then matches stem and extension separately with
 * WildcardMatch, which ignores case for ASCII letters only.
 */
#include "engine/core/io/krZipFileSystem.h"

namespace
{
char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}
} // namespace

krZipFS::NameParts krZipFS::SplitName(std::u16string_view name)
{
    const size_t slash = name.rfind(u'\\');
    const size_t leafStart = slash == name.npos ? 0 : slash + 1;
    const std::u16string_view leaf = name.substr(leafStart);
    const size_t dot = leaf.rfind(u'.');
    if (dot == leaf.npos) return {name.substr(0, leafStart), leaf, {}};
    // For "maps\a.b.txt" this gives folder "maps\", stem "a.b." with its dot kept, and extension
    // "txt". A leaf with no dot has an empty extension.
    return {name.substr(0, leafStart), leaf.substr(0, dot + 1), leaf.substr(dot + 1)};
}

bool krZipFS::WildcardMatch(std::u16string_view text, std::u16string_view pattern)
{
    if (pattern.empty()) return text.empty();
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char16_t p = pattern[i];
        // A star ends the match at once, so the pattern after it is ignored: "a*z" matches "ab".
        if (p == u'*') return true;
        // A question mark skips one position even past the end of the text, so "a?" matches "a".
        if (p == u'?') continue;
        if (i >= text.size() || AsciiUpper(text[i]) != AsciiUpper(p)) return false;
    }
    // The pattern is used up, so a longer text still matches: pattern "ab" matches "abc".
    return true;
}

bool krZipFS::ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool)
{
    const NameParts wanted = SplitName(pattern.View());
    const krString wantedFolder(wanted.folder);
    for (const auto& [name, entry] : entries_)
    {
        const NameParts parts = SplitName(name.View());
        if (!entry.readable || !krString(parts.folder).Equals(wantedFolder)) continue;
        if (!WildcardMatch(parts.stem, wanted.stem) || !WildcardMatch(parts.extension, wanted.extension))
            continue;
        // Without withFolder the folder prefix is cut off, so only the leaf is listed.
        list.push_back(withFolder ? name : name.SubstringFrom(int32_t(parts.folder.size())));
    }
    return !list.empty();
}
