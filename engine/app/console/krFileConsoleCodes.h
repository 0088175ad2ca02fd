#pragma once
// How the log consoles read the colour codes of a console line.
#include <string_view>

// Calls onChar for every plain character and onCode for the character after
// each caret: "^^" is one plain caret, a caret that ends the text stays a plain
// caret, and a NUL ends the text.
template <class OnChar, class OnCode>
void WalkColourCodes(std::u16string_view text, OnChar onChar, OnCode onCode)
{
    for (size_t i = 0; i < text.size() && text[i] != u'\0'; ++i)
    {
        if (text[i] != u'^')
        {
            onChar(text[i]);
            continue;
        }
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (next == u'\0')
        {
            onChar(u'^');
            return;
        }
        ++i;
        if (next == u'^')
            onChar(u'^');
        else
            onCode(next);
    }
}
