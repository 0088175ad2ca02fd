#pragma once
// A multi-choice list of choices named C0, C1, ... whose selection function
// answers a set name and notes every change, for the list's and the list
// updaters' tests.
#include "engine/menu/krMultiList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multilisttest
{

// The selection function: answers with `answer` (the last choice it was
// told of, unless a test sets it), notes every change by the
// chosen choice's internal name, and may drop the last choice on each change.
class Selector : public krMessageReceiver
{
    KR_CLASS(Selector, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Selector>& messages)
    {
        messages.Handle<krMenuItemInitSelection, &Selector::OnInit>();
        messages.Handle<krMenuItemSelectionChanged, &Selector::OnChanged>();
    }
    void OnInit(krMenuItemInitSelectionData& record) { record.selection = krString(answer.c_str()); }
    void OnChanged(const krMenuItemSelectionChangedData& record)
    {
        changes.emplace_back(record.entry->GetIntName().View());
        // Like the game's functions, it answers the choice it was told last.
        answer = changes.back();
        stacks.push_back(record.stack);
        if (dropOnChange && !list->panel.children.empty()) list->panel.children.pop_back();
    }

    std::u16string answer;
    std::vector<std::u16string> changes;
    std::vector<krMenuElementStack*> stacks;
    bool dropOnChange = false;
    krMultiList* list = nullptr;
};

class MultiListFixture : public ::testing::Test
{
protected:
    // Choices named C0..C(n-1); the selection function is attached.
    void Fill(int32_t count, bool withSelector = true)
    {
        for (int32_t index = 0; index < count; ++index)
        {
            auto choice = std::make_unique<krPanel>();
            choice->RegisterIntName(krString::FromUtf8(("C" + std::to_string(index)).c_str()));
            AppendMenuItem(list.panel.children, &list.panel, std::move(choice));
        }
        selector.list = &list;
        if (withSelector) list.panel.refFunc.function = &selector;
    }
    std::u16string Current() const
    {
        const krGameMenuItem* item = list.CurrentItem();
        return item ? std::u16string(item->GetIntName().View()) : u"-";
    }

    krMultiList list;
    Selector selector;
};

} // namespace multilisttest
