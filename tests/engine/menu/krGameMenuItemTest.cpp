/*
 * Tests how krGameMenuItem sends messages to menu functions, using a spy receiver registered by
 * class name. MenuItemRig registers the spy, gives the item a template table holding Colour, and
 * reads menu-file elements into the item with ReadProperty. The tests then call Activate,
 * Deactivate, IsEnabled and the update, init and render calls and check which messages the spy
 * heard, in what order, for which item and with which properties. Separate tests cover internal
 * names found without regard to case and sounds played at the engine's volume.
 */
#include "engine/menu/krGameMenuItem.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A menu function that records each record it receives, with the properties
// a function reads, and answers enabled queries with its own answer.
class krMenuFuncSpy : public krMessageReceiver
{
    KR_CLASS(krMenuFuncSpy, krMessageReceiver)
public:
    // Activate and Deactivate go to OnCall, which also keeps the element stack; the init and
    // render brackets go to OnRecord through their payload type.
    static void DeclareMessages(krMessageDeclarer<krMenuFuncSpy>& messages)
    {
        messages.Handle<krMenuActivate, &krMenuFuncSpy::OnCall<krMenuActivate>>();
        messages.Handle<krMenuDeactivate, &krMenuFuncSpy::OnCall<krMenuDeactivate>>();
        messages.Handle<krMenuEnabled, &krMenuFuncSpy::OnEnabled>();
        messages.Handle<krMenuItemInit, &krMenuFuncSpy::OnRecord<krMenuItemInit>>();
        messages.Handle<krGameMenuUpdate, &krMenuFuncSpy::OnUpdate>();
        messages.Handle<krMenuBeginRender, &krMenuFuncSpy::OnRecord<krMenuBeginRender>>();
        messages.Handle<krMenuEndRender, &krMenuFuncSpy::OnRecord<krMenuEndRender>>();
    }

    struct Heard
    {
        int32_t message;
        krGameMenuItem* item;
        std::u16string properties; // "name=value;" of the names below that are present
    };

    // Only the listed names, in this fixed order, go into the text, so expected strings follow
    // this order rather than the order the attributes were read in; "Colour" is how the template
    // table shows through.
    static std::u16string Properties(const krPropertyTable& table)
    {
        std::u16string text;
        for (const char16_t* name : {u"Command", u"Func", u"Sound", u"Extra", u"Not", u"Colour"})
            if (const krProperty& value = table.Get(name); value.IsPresent())
                text += std::u16string(name) + u"=" + std::u16string(value.GetValue().View()) + u";";
        return text;
    }

    template <class M> void OnCall(krMenuCallData* record)
    {
        heard.push_back({M::ClassId, record->item, Properties(record->properties)});
        stacks.push_back(record->stack);
    }
    template <class M> void OnRecord(typename M::Payload* record)
    {
        heard.push_back({M::ClassId, record->item, Properties(record->properties)});
    }
    // The answer index counts every record heard so far, not only enabled queries; with a single
    // answer each query gets it.
    void OnEnabled(krMenuEnabledData& record)
    {
        heard.push_back({krMenuEnabled::ClassId, record.item, Properties(record.properties)});
        record.enabled = answers.empty() ? record.enabled : answers[(heard.size() - 1) % answers.size()];
    }
    void OnUpdate(const krGameMenuUpdateData& record)
    {
        // updatedItem must already point at the receiving item while the message is handled; the
        // update test checks both are null again afterwards.
        heard.push_back({krGameMenuUpdate::ClassId, record.item, Properties(*record.properties)});
        EXPECT_EQ(record.updatedItem, record.item);
    }

    std::vector<Heard> heard;
    std::vector<krMenuElementStack*> stacks;
    // The enabled answers in turn; none leaves the byte alone.
    std::vector<bool> answers;
};

// The spy registered under its class, an item whose template table holds
// "Colour", and menu-file elements read into it.
struct MenuItemRig
{
    MenuItemRig()
    {
        RegisterMenuFunc(&spy);
        templateProps.Set(krString(u"Colour"), krString(u"red"));
        // The template table is passed by pointer and set before any element is read, and a later
        // Set on it, as the Not check does, is still seen by the item.
        item.SetTemplateProps(&templateProps, false);
    }
    // Each rig unregisters its spy, so rigs built one after another in a loop leave no destroyed
    // spy registered.
    ~MenuItemRig() { UnregisterMenuFunc(&spy); }

    bool Read(const char* element, std::vector<const char*> attributes)
    {
        // ReadProperty takes a null-terminated list of alternating names and values, so the
        // terminator is appended to this copy.
        attributes.push_back(nullptr);
        return item.ReadProperty(nullptr, element, attributes.data());
    }
    std::vector<int32_t> Messages() const
    {
        std::vector<int32_t> ids;
        for (const auto& heard : spy.heard)
            ids.push_back(heard.message);
        return ids;
    }

    krMenuFuncSpy spy;
    krPropertyTable templateProps;
    krGameMenuItem item;
};

TEST(krGameMenuItem, AnActionGetsTheAttributesUpToItsFuncAndTheTemplateBehind)
{
    MenuItemRig rig;
    // Element names match without regard to case; only attributes up to Func reach the function,
    // so Sound and Extra are left out of what it hears, while Sound still sets the item's activate
    // sound.
    EXPECT_TRUE(rig.Read("aCtIvAtE",
                         {"Command", "go()", "Func", "krMenuFuncSpy", "Sound", "click.wav", "Extra", "1"}));
    EXPECT_TRUE(rig.Read("Deactivate", {"Func", "krMenuFuncSpy", "Command", "after()"}));
    // An unknown element is reported as not read.
    EXPECT_FALSE(rig.Read("Unknown", {"Func", "krMenuFuncSpy"}));
    EXPECT_EQ(rig.item.activateSound.View(), u"click.wav");
    ASSERT_EQ(rig.item.activateFuncs.size(), 1u);
    EXPECT_EQ(rig.item.activateFuncs[0].classId, uint32_t(krMenuFuncSpy::ClassId));

    krMenuElementStack stack;
    rig.item.Activate(&stack);
    rig.item.Deactivate(&stack);
    // Each action function gets one record, for the item that owns it and with the stack given to
    // Activate or Deactivate.
    ASSERT_EQ(rig.spy.heard.size(), 2u);
    EXPECT_EQ(rig.spy.heard[0].properties, u"Command=go();Func=krMenuFuncSpy;Colour=red;");
    EXPECT_EQ(rig.spy.heard[0].item, &rig.item);
    // Here Func comes first, so the later Command is not passed on.
    EXPECT_EQ(rig.spy.heard[1].properties, u"Func=krMenuFuncSpy;Colour=red;");
    EXPECT_EQ(rig.spy.stacks, (std::vector<krMenuElementStack*>{&stack, &stack}));
}

TEST(krGameMenuItem, ActivationIsEdgeTriggered)
{
    MenuItemRig rig;
    rig.Read("Activate", {"Func", "krMenuFuncSpy"});
    rig.Read("Deactivate", {"Func", "krMenuFuncSpy"});
    // Deactivate on an inactive item, and a second Activate or Deactivate in a row, send nothing,
    // so only one message of each kind is heard.
    rig.item.Deactivate(nullptr);
    rig.item.Activate(nullptr);
    rig.item.Activate(nullptr);
    rig.item.Deactivate(nullptr);
    rig.item.Deactivate(nullptr);
    EXPECT_EQ(rig.Messages(), (std::vector<int32_t>{krMenuActivate::ClassId, krMenuDeactivate::ClassId}));
    EXPECT_FALSE(rig.item.active);
}

TEST(krGameMenuItem, TheConditionsAreAShortCircuitAndWithNot)
{
    const struct
    {
        const char* name;
        std::vector<std::vector<const char*>> conditions;
        std::vector<bool> answers;
        bool enabled;
        // The number of enabled queries the spy is expected to hear.
        size_t asked;
    } cases[] = {
        {"no condition", {}, {}, true, 0},
        {"an unregistered function", {{"Func", "krNothing"}}, {}, true, 0},
        {"a true answer", {{"Func", "krMenuFuncSpy"}}, {true}, true, 1},
        {"true with Not 1", {{"Func", "krMenuFuncSpy", "Not", "1"}}, {true}, false, 1},
        {"true with Not 2", {{"Func", "krMenuFuncSpy", "Not", "2"}}, {true}, true, 1},
        {"false with Not 1", {{"Func", "krMenuFuncSpy", "Not", "1"}}, {false}, true, 1},
        {"the first false ends it",
         {{"Func", "krMenuFuncSpy"}, {"Func", "krMenuFuncSpy"}},
         {false},
         false,
         1},
        {"two true", {{"Func", "krMenuFuncSpy"}, {"Func", "krMenuFuncSpy"}}, {true}, true, 2},
    };
    // A fresh rig per case keeps earlier conditions and answers from carrying over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MenuItemRig rig;
        rig.spy.answers = c.answers;
        for (const auto& condition : c.conditions)
            rig.Read("Enabled", condition);
        EXPECT_EQ(rig.item.IsEnabled(), c.enabled);
        EXPECT_EQ(rig.spy.heard.size(), c.asked);
    }
    // "Not" of the template counts too, and "Total" is the item's.
    MenuItemRig rig;
    // Set after the rig handed over the template, yet the item still sees it.
    rig.templateProps.Set(krString(u"Not"), krString(u"1"));
    rig.Read("Enabled", {"Func", "krMenuFuncSpy", "Total", "0"});
    EXPECT_FALSE(rig.item.IsEnabled());
    EXPECT_FALSE(rig.item.IsSelectable());
    // Total 0 from the element clears the item's total flag.
    EXPECT_FALSE(rig.item.total);
}

TEST(krGameMenuItem, UpdatesInitsAndRenderBracketsReachTheirFunctions)
{
    MenuItemRig rig;
    rig.Read("Update", {"Func", "krMenuFuncSpy", "Extra", "u"});
    rig.Read("RenderSetup", {"Func", "krMenuFuncSpy", "Extra", "r"});
    rig.Read("Activate", {"Func", "krMenuFuncSpy"});
    rig.Read("Deactivate", {"Func", "krMenuFuncSpy"});

    krGameMenuUpdateData update;
    // Sent straight to the item, the update reaches the function; afterwards the record's item and
    // updatedItem are null again while properties still points at the entry's table.
    krSendMessage<krGameMenuUpdate>(rig.item, update);
    EXPECT_EQ(update.item, nullptr);
    EXPECT_EQ(update.updatedItem, nullptr);
    EXPECT_EQ(update.properties, &rig.item.updateFuncs[0].properties) << "the last entry's properties stay";
    // Init reaches the spy twice here, then one begin and one end render record follow; the render
    // records carry RenderSetup's properties.
    rig.item.InitFunctions();
    rig.item.SendBeginRender();
    rig.item.SendEndRender();
    EXPECT_EQ(rig.Messages(), (std::vector<int32_t>{krGameMenuUpdate::ClassId, krMenuItemInit::ClassId,
                                                    krMenuItemInit::ClassId, krMenuBeginRender::ClassId,
                                                    krMenuEndRender::ClassId}));
    EXPECT_EQ(rig.spy.heard[0].properties, u"Extra=u;Colour=red;");
    EXPECT_EQ(rig.spy.heard[0].item, &rig.item);
    EXPECT_EQ(rig.spy.heard[3].properties, u"Extra=r;Colour=red;");
    // Messages the item built a record of its own for are named in the engine's table.
    for (const int32_t id : {krMenuItemInit::ClassId, krMenuBeginRender::ClassId, krMenuEndRender::ClassId})
        EXPECT_FALSE(FindMessageName(id).IsEmpty()) << id;
    EXPECT_EQ(FindMessageName(krMenuItemInit::ClassId).View(), u"krMenuItemInit");
}

TEST(krGameMenuItem, InternalNamesAreFoundWithoutRegardToCase)
{
    // Two items register names in turn; the later registration of the same name, in another case,
    // is the one found.
    auto first = std::make_unique<krGameMenuItem>();
    auto later = std::make_unique<krGameMenuItem>();
    const char* attributes[] = {"IntName", "Title", nullptr};
    EXPECT_TRUE(first->ReadProperty(nullptr, "Ref", attributes));
    later->RegisterIntName(krString(u"TITLE"));
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"title")), later.get());
    // Destroying the first item does not remove the later item's registration.
    first.reset();
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Title")), later.get());
    // Registering another name drops the item's previous one, and registering krString() leaves
    // nothing found under Other.
    later->RegisterIntName(krString(u"Other"));
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Title")), nullptr);
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"other")), later.get());
    later->RegisterIntName(krString());
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Other")), nullptr);

    // An item with no size has a zero-width, zero-height rectangle.
    const krMenuRect rect = later->GetRect(1);
    EXPECT_EQ(rect.right - rect.left, 0.0f);
    EXPECT_EQ(rect.bottom - rect.top, 0.0f);
}

TEST(krGameMenuItem, SoundsPlayAtTheEnginesVolume)
{
    // The audio device is moved into the engine, so a reference is kept first to read what was
    // played.
    auto owned = std::make_unique<MenuHarnessAudio>();
    MenuHarnessAudio& audio = *owned;
    krEngine& engine = krEngine::Global();
    engine.Init(nullptr, std::move(owned), nullptr);
    // The previous volume is saved so the global engine is returned to it at the end.
    const float before = engine.GetVolumeGroup().GetVolume();
    MenuItemRig rig;
    // Elements with a Sound and no Func still play the sound on activation and deactivation.
    rig.Read("Activate", {"Sound", "on.wav"});
    rig.Read("Deactivate", {"Sound", "off.wav"});
    for (const float volume : {0.5f, 0.0f})
    {
        engine.GetVolumeGroup().SetVolume(volume);
        rig.item.Activate(nullptr);
        rig.item.Deactivate(nullptr);
    }
    // A volume of 0 is one the device plays nothing at.
    EXPECT_EQ(audio.played,
              (std::vector<std::pair<std::u16string, float>>{
                  {u"on.wav", 0.5f}, {u"off.wav", 0.5f}, {u"on.wav", 0.0f}, {u"off.wav", 0.0f}}));
    engine.GetVolumeGroup().SetVolume(before);
    // Releasing the devices drops the harness audio the engine took over.
    engine.ReleaseDevices();
}

} // namespace
