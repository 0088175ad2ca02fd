// The menu-function classes: identity, base chains, the messages each class
// holds in its own map and in what order, and dispatch through a base's map to
// the operation a derived class overrides.
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyControl.h"
#include "game/menus/krLanguageFunc.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/menus/krOptionFunctions.h"
#include "game/menus/krVideoOptions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using Ids = std::vector<int32_t>;

// Only the ids in the class's own message map are returned, in the order the map holds them. Ids
// handled through a base's map are not included.
template <class C> Ids OwnIds()
{
    const auto ids = C::MessageMap().OwnIds();
    return Ids(ids.begin(), ids.end());
}

struct ClassCase
{
    const char* name;
    int32_t classId;
    Ids ownIds;
    Ids expected;
};

// The class name is turned into a string so it can be checked against ComputeClassId and printed
// with failures.
#define KR_CLASS_CASE(Class, ...)                                                                            \
    ClassCase                                                                                                \
    {                                                                                                        \
#Class, Class::ClassId, OwnIds < Class>(), Ids                                                       \
        {                                                                                                    \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }

TEST(krMenuFunctionClasses, EachClassHoldsItsOwnMessagesInItsOrder)
{
    // An empty expectation means the class adds no messages of its own, for example
    // krTextureQuality, krFXVolume and krMusicPreference. Everything such a class handles comes
    // through its base's map.
    const ClassCase cases[] = {
        KR_CLASS_CASE(krConfigFunc, krMenuItemInitSelection::ClassId, krMenuItemSelectionChanged::ClassId,
                      krMenuValue::ClassId, krMenuItemValueChanged::ClassId, krMenuColor::ClassId),
        KR_CLASS_CASE(krVideoDevice, krMenuEnabled::ClassId, krMenuItemUpdateItems::ClassId,
                      krMenuItemSelectionChanged::ClassId),
        KR_CLASS_CASE(krVideoPreset, krMenuItemInitSelection::ClassId, krMenuEnabled::ClassId,
                      krMenuItemSelectionChanged::ClassId),
        KR_CLASS_CASE(krVideoMode, krMenuItemUpdateItems::ClassId, krMenuEnabled::ClassId,
                      krMenuItemInitSelection::ClassId, krMenuItemSelectionChanged::ClassId,
                      krMenuClicked::ClassId),
        KR_CLASS_CASE(krTextureQuality),
        KR_CLASS_CASE(krShadowQuality, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krReflectionQuality, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krMotionBlur, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krLightingQuality, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krCarLighting, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krFSAA, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krRefFSAA, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krPixelDoubling),
        KR_CLASS_CASE(krBrightness),
        KR_CLASS_CASE(krContrast),
        KR_CLASS_CASE(krGamma),
        KR_CLASS_CASE(krPostFX, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krSpecialFX, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krCarDecals, krMenuEnabled::ClassId),
        KR_CLASS_CASE(krSavePhoto, krMenuItemSelectionChanged::ClassId),
        KR_CLASS_CASE(krFXVolume),
        KR_CLASS_CASE(krMusicVolume),
        KR_CLASS_CASE(krMusicPreference),
        KR_CLASS_CASE(krLanguageFunc, krMenuClicked::ClassId, krMenuItemUpdateItems::ClassId,
                      krMenuImage::ClassId),
        KR_CLASS_CASE(krInputDevice, krMenuItemUpdateItems::ClassId),
        KR_CLASS_CASE(krMultiListSelectFunc, krMenuItemInitSelection::ClassId,
                      krMenuItemSelectionChanged::ClassId, krMenuColor::ClassId, krMenuEnabled::ClassId,
                      krMenuClicked::ClassId, krMenuActivate::ClassId, krMenuDeactivate::ClassId),
        KR_CLASS_CASE(krStartReplay, krMenuActivate::ClassId, krMenuClicked::ClassId),
        KR_CLASS_CASE(krMovieFunc, krMenuClicked::ClassId),
        KR_CLASS_CASE(krContinueFunc, krMenuEnabled::ClassId, krMenuClicked::ClassId, krMenuColor::ClassId),
        KR_CLASS_CASE(krShowMenu, krMenuClicked::ClassId),
        KR_CLASS_CASE(krExitFunc, krMenuClicked::ClassId),
        KR_CLASS_CASE(krFFLevel, krMenuValue::ClassId, krMenuItemValueChanged::ClassId),
        KR_CLASS_CASE(krInputType, krMenuClicked::ClassId, krMenuText::ClassId),
        KR_CLASS_CASE(krConfigChanged, krMenuColor::ClassId, krMenuEnabled::ClassId, krMenuClicked::ClassId),
        KR_CLASS_CASE(krDefaultInput, krMenuClicked::ClassId),
        KR_CLASS_CASE(krKeyControl, krGameMenuInput::ClassId, krGameMenuUpdate::ClassId,
                      krGameMenuRender::ClassId, krMenuItemInit::ClassId, krMenuEnabled::ClassId,
                      krMenuClicked::ClassId, krMenuText::ClassId),
        KR_CLASS_CASE(krSignalFunc, krMenuClicked::ClassId),
        KR_CLASS_CASE(krPulseEffect, krMenuColor::ClassId),
        KR_CLASS_CASE(krWiiRemoteCursor, krMenuColor::ClassId),
    };
    std::set<int32_t> ids;
    for (const ClassCase& c : cases)
    {
        EXPECT_EQ(c.ownIds, c.expected) << c.name;
        // A class id must equal ComputeClassId of the class name and be positive.
        EXPECT_EQ(c.classId, ComputeClassId(c.name)) << c.name;
        EXPECT_GT(c.classId, 0) << c.name;
        ids.insert(c.classId);
    }
    // The set merges equal ids, so a smaller count would mean two classes share one.
    EXPECT_EQ(ids.size(), std::size(cases)) << "no two classes share an id";
    // krPushLinkFunc is checked apart from the table because it is the base of krSignalFunc, as
    // the next test shows. Its own map is checked here.
    EXPECT_EQ(OwnIds<krPushLinkFunc>(), (Ids{krMenuItemInit::ClassId, krMenuClicked::ClassId,
                                             krMenuActivate::ClassId, krMenuDeactivate::ClassId}));
}

TEST(krMenuFunctionClasses, KindsFollowTheBaseChain)
{
    krShadowQuality shadow;
    EXPECT_TRUE(shadow.IsKindOf(krShadowQuality::ClassId));
    EXPECT_TRUE(shadow.IsKindOf(krConfigFunc::ClassId));
    EXPECT_FALSE(shadow.IsKindOf(krFFLevel::ClassId));
    krSignalFunc signal;
    EXPECT_TRUE(signal.IsKindOf(krPushLinkFunc::ClassId));
    // The constructor argument becomes playerIndex, as the checks below show for krFFLevel,
    // krInputType and krInputDevice.
    krFFLevel ffLevel(2);
    krInputType inputType(3);
    krConfigChanged tracker;
    // These classes take part in the menus without deriving from krConfigFunc.
    EXPECT_FALSE(ffLevel.IsKindOf(krConfigFunc::ClassId));
    EXPECT_FALSE(inputType.IsKindOf(krConfigFunc::ClassId));
    EXPECT_FALSE(tracker.IsKindOf(krConfigFunc::ClassId));
    EXPECT_EQ(ffLevel.playerIndex, 2);
    EXPECT_EQ(inputType.playerIndex, 3);
    EXPECT_EQ(krInputDevice(1).playerIndex, 1);
    EXPECT_EQ(shadow.GetClassName().View(), u"krShadowQuality");
}

// Overrides the base's value operation without a map of its own.
class ValueOverride : public krConfigFunc
{
    // ValueOverride declares no messages, so krMenuValue can only reach its override through
    // krConfigFunc's map.
    KR_CLASS(ValueOverride, krConfigFunc)
public:
    void OnMenuValue(krMenuValueData& record) override { record.value = 42.0f; }
};

TEST(krMenuFunctionClasses, MessagesReachTheOperationThroughTheBasesMap)
{
    SavedVariables saved;
    krGameMenuItem item;
    item.RegisterIntName(krString(u"TestOption"));
    // The item's name points the option at TestOption, whose text 2.5 is the value krConfigFunc's
    // own operation reads.
    krVariables.Set(krString(u"TestOption"), krString(u"2.5"));

    ValueOverride overriding;
    krMenuValueData value;
    value.item = &item;
    // krSendMessage returns 1 when a map handles the message and 0 when none does, as the last
    // check shows.
    EXPECT_EQ(krSendMessage<krMenuValue>(overriding, value), 1);
    EXPECT_EQ(value.value, 42.0f) << "the override, through krConfigFunc's map";

    krVideoPreset preset;
    value.value = 0.0f;
    EXPECT_EQ(krSendMessage<krMenuValue>(preset, value), 1);
    EXPECT_EQ(value.value, 2.5f) << "krConfigFunc's own operation";

    krVideoDevice device;
    krGameMenuItem entry;
    // For the device, choosing entry "7" writes nothing to TestOption, and the same entry is
    // reported as disabled.
    entry.RegisterIntName(krString(u"7"));
    krMenuItemSelectionChangedData chosen;
    chosen.item = &item;
    chosen.entry = &entry;
    EXPECT_EQ(krSendMessage<krMenuItemSelectionChanged>(device, chosen), 1);
    EXPECT_EQ(krVariables.Get(u"TestOption").GetValue().View(), u"2.5") << "the device is never chosen";
    krMenuEnabledData enabled;
    enabled.item = &entry;
    EXPECT_EQ(krSendMessage<krMenuEnabled>(device, enabled), 1);
    EXPECT_FALSE(enabled.enabled);

    krFSAA fsaa;
    // krFSAA leaves an enabled item enabled; it does not overwrite the answer already in the
    // record.
    enabled.enabled = true;
    EXPECT_EQ(krSendMessage<krMenuEnabled>(fsaa, enabled), 1);
    EXPECT_TRUE(enabled.enabled) << "the menu system's answer stays";

    // ConsoleCapture counts console lines. That is how the test sees whether a menu push was
    // tried.
    ConsoleCapture console;
    krMovieFunc movie;
    krSignalFunc signal;
    krMenuClickedData click;
    click.properties.Set(krString(u"Link"), krString(u"Other.krMenu"));
    EXPECT_EQ(krSendMessage<krMenuClicked>(movie, click), 1);
    EXPECT_EQ(krSendMessage<krMenuClicked>(signal, click), 1);
    EXPECT_EQ(console.Count(u"Other.krMenu"), 0) << "a signal's click pushes nothing";
    // Activation tries to open the Link menu. With no menu stack behind the item, this only logs
    // the "no menu" line once.
    EXPECT_EQ(krSendMessage<krMenuActivate>(signal, click), 1);
    EXPECT_EQ(console.Count(u"Menu: no menu to open Other.krMenu on"), 1)
        << "its activation does, onto its item's stack (none here)";
    krMenuTextData text;
    // krMovieFunc handles only krMenuClicked, so krMenuText is handled by none of its maps and the
    // send returns 0.
    EXPECT_EQ(krSendMessage<krMenuText>(movie, text), 0) << "in none of its maps";
}

} // namespace
