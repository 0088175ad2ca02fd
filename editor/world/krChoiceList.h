#pragma once
// A world kind's fixed list of words (item names, HUD slots and the like),
// which a stored index selects: one list per kind, shared by its nodes and its
// dialog's combo boxes, filled by the first node that finds it empty. A stored
// index comes from a mission file or a combo box without a selection, so any
// int32 is looked up safely.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class krChoiceList
{
public:
    // The words in their order, unless the list holds some already.
    void FillOnce(std::initializer_list<const char16_t*> words);
    // The word of the index; the empty string for an index outside the list.
    const krString& At(int32_t index) const;
    int32_t Size() const { return int32_t(words_.size()); }
    const std::vector<krString>& Words() const { return words_; }
    // The words as a dialog's combo box lists them.
    std::vector<std::string> Utf8Words() const;

private:
    std::vector<krString> words_;
};
