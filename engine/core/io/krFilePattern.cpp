/*
 * Matches a name against a wildcard pattern in one pass. Letters compare equal directly or through
 * case folding, and '?' takes any one character. On a mismatch the scan goes back to just after
 * the last '*', which then swallows one more name character.
 */
#include "engine/core/io/krFilePattern.h"

#include "engine/core/base/krStringCaseFold.h"

namespace
{
bool SameLetter(char16_t a, char16_t b)
{
    return a == b || krFoldCase(a) == krFoldCase(b);
}

// True when what is left of the pattern matches the end of a name.
bool MatchesEnd(std::u16string_view rest)
{
    size_t p = 0;
    while (p < rest.size() && rest[p] == u'*')
        ++p;
    if (p < rest.size() && rest[p] == u'.')
    {
        ++p;
        while (p < rest.size() && rest[p] == u'*')
            ++p;
    }
    // Only '*'s, optionally around one dot, may remain, and a non-empty rest must end in '*': ".*"
    // and "" pass, while "." fails.
    return p == rest.size() && (rest.empty() || rest.back() == u'*');
}
} // namespace

bool krMatchFilePattern(std::u16string_view pattern, std::u16string_view name)
{
    // The pattern "*." refuses "a.txt" outright, and for "readme" it becomes "*".
    if (pattern.ends_with(u"*.") && !pattern.ends_with(u".*."))
    {
        if (name.find(u'.') != name.npos) return false;
        pattern.remove_suffix(1);
    }
    size_t p = 0;
    size_t n = 0;
    size_t star = std::u16string_view::npos;
    size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == u'*')
        {
            star = p++;
            starName = n;
        }
        else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n])))
        {
            ++p;
            ++n;
        }
        else if (star != std::u16string_view::npos)
        {
            p = star + 1;
            n = ++starName;
        }
        else
            return false;
    }
    return MatchesEnd(pattern.substr(p));
}
