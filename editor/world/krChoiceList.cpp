/*
 * Holds a kind's word list: FillOnce fills it only while it is empty, and At bounds-checks any
 * index.
 */
#include "editor/world/krChoiceList.h"

void krChoiceList::FillOnce(std::initializer_list<const char16_t*> words)
{
    if (!words_.empty()) return;
    for (const char16_t* word : words)
        words_.emplace_back(word);
}

const krString& krChoiceList::At(int32_t index) const
{
    static const krString empty;
    // Negative or too large indexes, e.g. -1 or Size(), return a static empty string that outlives
    // every caller.
    return index >= 0 && index < Size() ? words_[size_t(index)] : empty;
}

std::vector<std::string> krChoiceList::Utf8Words() const
{
    std::vector<std::string> words;
    for (const krString& word : words_)
        words.push_back(word.ToUtf8());
    return words;
}
