/*
 * Tests krOffset, a group that shifts its children. The pointer its children see is moved back by
 * the offset and their drawing is moved on by it; nested groups add up, and the input and the
 * renderer are put back afterwards. Other tests read groups from menu files, where File elements
 * splice in items shared with the menu cache and with other groups. The last test checks how a
 * panel's content rect counts a group's children.
 */
#include "engine/menu/krOffset.h"

#include "engine/menu/krMenuFile.h"
#include "engine/menu/krPanelContent.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace offsettest
{

// Notes the pointer and the sprite renderer's drawing offset it is given.
class OffsetProbe : public krGameMenuItem
{
    KR_CLASS(OffsetProbe, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<OffsetProbe>& messages)
    {
        messages.Handle<krGameMenuInput, &OffsetProbe::OnInput>();
        messages.Handle<krGameMenuRender, &OffsetProbe::OnRender>();
    }
    void OnInput(const krGameMenuInputData& record)
    {
        pointer[0] = record.cursorX;
        pointer[1] = record.cursorY;
    }
    void OnRender(const krGameMenuRenderData&)
    {
        const krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
        drawn[0] = sprites->GetDrawOffsetX();
        drawn[1] = sprites->GetDrawOffsetY();
    }
    // Counting updates shows the group forwards each update to its children.
    void OnUpdate(krGameMenuUpdateData&) override { ++updates; }

    float pointer[2] = {};
    float drawn[2] = {};
    int32_t updates = 0;
};

// Appends a new probe to the group's items, with the group as parent, and returns it.
OffsetProbe& AddProbe(krOffset& group)
{
    return static_cast<OffsetProbe&>(*AppendMenuItem(group.items, &group, std::make_unique<OffsetProbe>()));
}

class OffsetTest : public ::testing::Test
{
protected:
    OffsetTest()
    {
        // A 64 by 64 renderer is made on the device before the device goes to the engine.
        auto device = MakeTestVideo();
        CreateTestRenderer(*device, window, 64, 64);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
    }
    ~OffsetTest() override
    {
        ClearMenuCache();
        krEngine::Global().ReleaseDevices();
    }

    void Put(const char16_t* name, const char* text) { files.Put(u"Menu\\" + std::u16string(name), text); }
    static std::vector<std::u16string> ChildNames(krOffset& group)
    {
        std::vector<std::u16string> names;
        group.ForEachChild([&](krGameMenuItem& child) { names.emplace_back(child.GetIntName().View()); });
        return names;
    }
    // Returns the index-th child of the first item read, which each test's file makes a krOffset.
    static krOffset& Group(const krMenuItemRefs& read, size_t index = 0)
    {
        return static_cast<krOffset&>(*read.at(0)->children.at(index));
    }

    TestVideoWindow window;
    MemoryFileSystem files;
    ConsoleCapture console;
};

TEST_F(OffsetTest, ChildrenSeeThePointerMovedBackAndDrawMovedOn)
{
    krOffset outer;
    outer.offset[0] = 100.0f;
    outer.offset[1] = 50.0f;
    OffsetProbe& child = AddProbe(outer);
    auto inner = std::make_unique<krOffset>();
    inner->offset[0] = -100.0f;
    inner->offset[1] = -30.0f;
    OffsetProbe& grandchild = AddProbe(*inner);
    AppendMenuItem(outer.items, &outer, std::move(inner));

    // The outer offset (100,50) gives the child 110-100 = 10 and 60-50 = 10; the inner (-100,-30)
    // moves the grandchild's pointer on to 110 and 40.
    krGameMenuInputData input;
    input.cursorX = 110.0f;
    input.cursorY = 60.0f;
    krSendMessage<krGameMenuInput>(outer, input);
    EXPECT_TRUE(child.pointer[0] == 10.0f && child.pointer[1] == 10.0f);
    EXPECT_TRUE(grandchild.pointer[0] == 110.0f && grandchild.pointer[1] == 40.0f);
    EXPECT_TRUE(input.cursorX == 110.0f && input.cursorY == 60.0f) << "put back";

    // Drawing adds the offsets: the child draws at 100,50 and the grandchild at 100-100 = 0 and
    // 50-30 = 20, and the renderer ends at 0,0.
    krGameMenuRenderData render;
    krSendMessage<krGameMenuRender>(outer, render);
    EXPECT_TRUE(child.drawn[0] == 100.0f && child.drawn[1] == 50.0f);
    EXPECT_TRUE(grandchild.drawn[0] == 0.0f && grandchild.drawn[1] == 20.0f);
    const krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    EXPECT_TRUE(sprites->GetDrawOffsetX() == 0.0f && sprites->GetDrawOffsetY() == 0.0f);

    krGameMenuUpdateData update;
    krSendMessage<krGameMenuUpdate>(outer, update);
    EXPECT_EQ(child.updates + grandchild.updates, 2);
    const krMenuRect rect = outer.GetRect(0);
    EXPECT_TRUE(rect.left == rect.right && rect.top == rect.bottom) << "no extent of its own";
}

// File items stand where their element stood; the base's elements mean nothing.
TEST_F(OffsetTest, ReadsPosChildrenAndFilesInOrder)
{
    // Three items, of which the image button has no internal name.
    Put(u"Three.krMenu", "<Items><krTextButton><Ref IntName=\"T1\"/></krTextButton>"
                         "<krTextButton><Ref IntName=\"T2\"/></krTextButton>"
                         "<krImageButton/><krTextButton><Ref IntName=\"T3\"/></krTextButton></Items>");
    // Besides Ref and Pos, the group holds A, a File, an unknown class wrapping B, and three
    // function elements.
    Put(u"Group.krMenu", "<krDialog><krOffset><Ref IntName=\"G\"/><Pos x=\"100\" y=\"-50.5\"/>"
                         "<krTextButton><Ref IntName=\"A\"/></krTextButton><File Name=\"Three.krMenu\"/>"
                         "<NoSuchClass><krTextButton><Ref IntName=\"B\"/></krTextButton></NoSuchClass>"
                         "<Enabled Func=\"krAny\"/><Activate Func=\"krAny\"/><Update Func=\"krAny\"/>"
                         "</krOffset></krDialog>");
    const krMenuItemRefs read = ReadMenuFile(krString(u"Group.krMenu"), false, nullptr);
    krOffset& group = Group(read);
    EXPECT_EQ(group.GetIntName().View(), u"G");
    EXPECT_TRUE(group.offset[0] == 100.0f && group.offset[1] == -50.5f);
    // The file's items replace the File element in place and the unnamed image button reads as
    // empty. B is kept from inside the unknown element, and the group keeps no functions.
    EXPECT_EQ(ChildNames(group), (std::vector<std::u16string>{u"A", u"T1", u"T2", u"", u"T3", u"B"}));
    EXPECT_TRUE(group.enabledFuncs.empty() && group.activateFuncs.empty() && group.updateFuncs.empty());
}

// offset_file_shared_delete: groups share a file's items with the cache and
// each other; deleting one group leaves them to the others.
TEST_F(OffsetTest, FileItemsAreSharedAndOutliveAGroup)
{
    Put(u"Shared.krMenu", "<krTextButton><Ref IntName=\"S\"/></krTextButton>");
    // The first group names Shared twice; the second names it, a missing file and a File with no
    // Name.
    Put(u"Two.krMenu",
        "<krDialog><krOffset><File Name=\"Shared.krMenu\"/><File Name=\"Shared.krMenu\"/></krOffset>"
        "<krOffset><File Name=\"Shared.krMenu\"/><File Name=\"Missing.krMenu\"/>"
        "<File/></krOffset></krDialog>");
    // Self.krMenu names itself.
    Put(u"Self.krMenu", "<krDialog><krOffset><File Name=\"Self.krMenu\"/></krOffset></krDialog>");
    krMenuItemRefs read = ReadMenuFile(krString(u"Two.krMenu"), false, nullptr);
    krOffset& first = Group(read, 0);
    EXPECT_EQ(ChildNames(first), (std::vector<std::u16string>{u"S", u"S"})) << "one file twice";
    krGameMenuItem* shared = first.fileItems.at(0).get();
    // Both groups hold the same item pointer.
    EXPECT_EQ(Group(read, 1).fileItems.at(0).get(), shared);
    EXPECT_EQ(console.Count(u"Missing.krMenu could not be found"), 1);

    // With the first group erased, the cache still returns the same item, the remaining group
    // renders it, and it is still found by name.
    read.at(0)->children.erase(read.at(0)->children.begin());
    EXPECT_EQ(ReadMenuFile(krString(u"Shared.krMenu"), true, nullptr).at(0).get(), shared);
    krGameMenuRenderData render;
    krSendMessage<krGameMenuRender>(Group(read, 0), render);
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"S")), shared);

    const krMenuItemRefs self = ReadMenuFile(krString(u"Self.krMenu"), false, nullptr);
    // A file that names itself gives its group no file items.
    EXPECT_TRUE(Group(self).fileItems.empty());
}

// A panel's content spans what its groups hold, where they show it.
TEST_F(OffsetTest, APanelsContentTakesItsGroupsChildrenWhereTheyShow)
{
    krPanel panel;
    auto group = std::make_unique<krOffset>();
    group->offset[0] = 100.0f;
    group->offset[1] = 50.0f;
    auto inner = std::make_unique<krPanel>();
    inner->x = 10.0f;
    inner->y = 20.0f;
    inner->width = 30.0f;
    inner->height = 40.0f;
    AppendMenuItem(group->items, group.get(), std::move(inner));
    AppendMenuItem(panel.children, &panel, std::move(group));
    AppendMenuItem(panel.children, &panel, std::make_unique<krOffset>()); // empty: its origin
    // The group at (100,50) shows its inner panel at 110..140 by 70..110, and the empty group adds
    // its origin 0,0, so the content spans 0,0 to 140,110.
    const krMenuRect rect = GetPanelContentRect(panel);
    EXPECT_TRUE(rect.left == 0.0f && rect.top == 0.0f && rect.right == 140.0f && rect.bottom == 110.0f)
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
}

} // namespace offsettest
