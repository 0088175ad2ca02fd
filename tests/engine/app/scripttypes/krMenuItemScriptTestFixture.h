#pragma once
// A HUD menu "Main.krMenu" whose root panel "Root" holds one item of each kind:
//   Title (text button, key TitleKey, at 5, 6, size 30 x 10), Plain (button at 1, 2),
//   Icon (image button), Box (panel at 10, 20, size 40 x 30: Deep, Plain, Twin),
//   List (multi-list: Row0, Row1), Off (offset: Inner, Twin).
// "Row.krMenu" makes a text button with the key RowKey; "Empty.krMenu" makes nothing.
#include "tests/engine/app/scripttypes/krScriptTypesTestFixture.h"

class MenuItemScriptTest : public ScriptTypesTest
{
protected:
    explicit MenuItemScriptTest(size_t poolSize = kPoolSize) : ScriptTypesTest(poolSize)
    {
        DefineMenuFileStandIn(krString(u"Main.krMenu"), &BuildMain);
        DefineMenuFileStandIn(krString(u"Row.krMenu"),
                              []
                              {
                                  krMenuItemList row;
                                  auto button = std::make_unique<krTextButton>();
                                  button->textRecord.key = krString(u"RowKey");
                                  row.push_back(std::move(button));
                                  return row;
                              });
        DefineMenuFileStandIn(krString(u"Empty.krMenu"), [] { return krMenuItemList(); });
        language.Write({{u"TitleKey", u"Title text"}, {u"RowKey", u"Row text"}, {u"newline", u"<br>"}});
        Run("hud = createhud('Main.krMenu') root = hud:GetRootPanel()");
    }

    template <class T> static T& Item(const char16_t* intName)
    {
        krGameMenuItem* item = krGameMenuItem::FindByIntName(krString(intName));
        EXPECT_TRUE(item->IsKindOf(T::ClassId));
        return *static_cast<T*>(item);
    }

    // The internal names of the list, in order.
    static std::vector<std::u16string> Names(const krMenuItemList& list)
    {
        std::vector<std::u16string> names;
        for (const auto& item : list)
            names.emplace_back(item->GetIntName().View());
        return names;
    }

private:
    template <class T> static T* Add(krGameMenuItem& owner, krMenuItemList& list, const char16_t* intName)
    {
        return static_cast<T*>(AppendMenuItem(list, &owner, MakeMenuItem<T>(intName)));
    }

    static krMenuItemList BuildMain()
    {
        auto root = MakeMenuItem<krPanel>(u"Root");
        auto* title = Add<krTextButton>(*root, root->children, u"Title");
        title->textRecord.key = krString(u"TitleKey");
        title->x = 5;
        title->y = 6;
        title->size = {30, 10};
        auto* plain = Add<krButton>(*root, root->children, u"Plain");
        plain->x = 1;
        plain->y = 2;
        Add<krImageButton>(*root, root->children, u"Icon");
        auto* box = Add<krPanel>(*root, root->children, u"Box");
        box->x = 10;
        box->y = 20;
        box->width = 40;
        box->height = 30;
        auto* deep = Add<krTextButton>(*box, box->children, u"Deep");
        deep->x = 7;
        deep->SetText(krString());
        deep->RefreshText(); // an empty block at its position
        Add<krButton>(*box, box->children, u"Plain")->x = 8;
        Add<krButton>(*box, box->children, u"Twin")->x = 9;
        auto* list = Add<krMultiList>(*root, root->children, u"List");
        Add<krButton>(*list, list->listItems, u"Row0");
        Add<krButton>(*list, list->listItems, u"Row1");
        auto* offset = Add<krOffset>(*root, root->children, u"Off");
        Add<krButton>(*offset, offset->items, u"Inner")->x = 11;
        Add<krButton>(*offset, offset->items, u"Twin")->x = 12;
        krMenuItemList elements;
        elements.push_back(std::move(root));
        return elements;
    }
};
