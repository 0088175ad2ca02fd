#pragma once
// A HUD menu "Main.krMenu" whose root panel "Root" holds one item of each kind:
//   Title (text button, key TitleKey, at 5, 6, size 30 x 10), Plain (button at 1, 2),
//   Icon (image button), Box (panel at 10, 20, size 40 x 30: Deep, Plain, Twin),
//   List (multi-list: Row0, Row1), Off (offset: Inner, Twin).
// "Row.krMenu" makes a text button with the key RowKey; "Empty.krMenu" makes nothing.
#include "engine/menu/krMultiList.h"
#include "engine/menu/krOffset.h"
#include "tests/engine/app/scripttypes/krScriptTypesTestFixture.h"
#include "tests/support/krTestFileSystem.h"

class MenuItemScriptTest : public ScriptTypesTest
{
protected:
    explicit MenuItemScriptTest(size_t poolSize = kPoolSize) : ScriptTypesTest(poolSize)
    {
        files.Put(u"Menu\\Main.krMenu", kMainMenu);
        files.Put(u"Menu\\Row.krMenu", "<krTextButton><Text Key=\"RowKey\"/></krTextButton>");
        files.Put(u"Menu\\Empty.krMenu", "<Menu/>");
        language.Write({{u"TitleKey", u"Title text"}, {u"RowKey", u"Row text"}, {u"newline", u"<br>"}});
        Run("hud = createhud('Main.krMenu') root = hud:GetRootPanel()");
        AddWhatFilesDoNotMake();
    }

    MemoryFileSystem files;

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

    // What the menu file gives; the widgets that no file makes are added after.
    static constexpr const char* kMainMenu =
        "<krPanel><Ref IntName=\"Root\"/>"
        "<krTextButton><Ref IntName=\"Title\"/><Pos x=\"5\" y=\"6\"/><Size x=\"30\" y=\"10\"/>"
        "<Text Key=\"TitleKey\"/></krTextButton>"
        "<krImageButton><Ref IntName=\"Icon\"/></krImageButton>"
        "<krPanel><Ref IntName=\"Box\"/><Pos x=\"10\" y=\"20\"/><Size x=\"40\" y=\"30\"/>"
        "<krTextButton><Ref IntName=\"Deep\"/><Pos x=\"7\" y=\"0\"/></krTextButton></krPanel>"
        "<krMultiList><Ref IntName=\"List\"/></krMultiList>"
        "<krOffset><Ref IntName=\"Off\"/></krOffset>"
        "</krPanel>";

    static void AddWhatFilesDoNotMake()
    {
        auto& root = Item<krPanel>(u"Root");
        auto plain = MakeMenuItem<krButton>(u"Plain");
        plain->x = 1;
        plain->y = 2;
        plain->parent = &root;
        root.children.insert(root.children.begin() + 1, std::move(plain));
        auto& box = Item<krPanel>(u"Box");
        auto& deep = Item<krTextButton>(u"Deep");
        deep.SetText(krString());
        deep.RefreshText(); // an empty block at its position
        Add<krButton>(box, box.children, u"Plain")->x = 8;
        Add<krButton>(box, box.children, u"Twin")->x = 9;
        auto& list = Item<krMultiList>(u"List");
        Add<krButton>(list, list.panel.children, u"Row0");
        Add<krButton>(list, list.panel.children, u"Row1");
        auto& offset = Item<krOffset>(u"Off");
        Add<krButton>(offset, offset.items, u"Inner")->x = 11;
        Add<krButton>(offset, offset.items, u"Twin")->x = 12;
    }
};
