#include "game/menus/krVideoOptions.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoModeBounds.h"
#include "game/base/video/krVideoMode.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krOptionListEntries.h"
#include "game/menus/krSelectableDisplayModes.h"

#include <algorithm>

namespace
{

// The mode text last said to be too large, so that applying it again (the
// options attach their listener to a mode applied at start-up) says it once.
krString boundedMode;

// A text without a size (empty, a missing height) is the desktop; a size is
// kept within what the device can make and draw, with a line when it is not
// what was asked for.
krVideoModeSize ModeSize(const krString& mode, const krVideo& video)
{
    const krPropertyTable& settings = MenuVariables();
    krVideoModeSize size = ParseVideoMode(mode, &video, settings);
    if (size.width <= 0 || size.height <= 0) size = ParseVideoMode(krString(u"desktop"), &video, settings);
    size.width = std::clamp(size.width, kSmallestVideoModeSide, kLargestVideoModeSide);
    size.height = std::clamp(size.height, kSmallestVideoModeSide, kLargestVideoModeSide);
    const krVideoModeSize bounded = krBoundVideoMode(size, video);
    const bool smaller = bounded.width != size.width || bounded.height != size.height;
    if (smaller && mode.NotEquals(boundedMode))
        krConsoleHub::Printf("Video mode %ls is larger than the device can take; %dx%d is used", mode,
                             bounded.width, bounded.height);
    boundedMode = smaller ? mode : krString();
    // The bound may leave a side below what a mode may have.
    return {std::max(bounded.width, kSmallestVideoModeSide),
            std::max(bounded.height, kSmallestVideoModeSide)};
}

bool recreatingRenderer = false;
} // namespace

void ApplyVideoModeText(const krString& mode)
{
    // Re-creating may resize the window, whose size message would set the mode
    // again from inside: the re-creation under way wins.
    if (recreatingRenderer) return;
    if (krVideo* video = MenuVideo())
    {
        const krVideoModeSize size = ModeSize(mode, *video);
        const int32_t dimensions[2] = {size.width, size.height};
        recreatingRenderer = true;
        video->CreateRenderer(MenuWindow(), dimensions, 1);
        recreatingRenderer = false;
    }
    RestartMenuFrameTimer();
}

bool IsRecreatingRenderer()
{
    return recreatingRenderer;
}

void ApplyWindowSize(int32_t width, int32_t height)
{
    const krString mode = krString::Format(u"%dx%d@32", width, height);
    krPropertyTable& variables = MenuVariables();
    // The "VideoMode" listener applies a changed text; an unchanged one is
    // applied here, so that the size is made once either way.
    if (variables.Get(u"VideoMode").GetValue().Equals(mode))
        ApplyVideoModeText(mode);
    else
        variables.Set(krString(u"VideoMode"), mode);
}

void ApplyVideoMode()
{
    ApplyVideoModeText(MenuVariables().Get(u"VideoMode").GetValue());
}

void krVideoDevice::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData&) {}

void krVideoDevice::OnMenuEnabled(krMenuEnabledData& record)
{
    record.enabled = false;
}

void krVideoDevice::OnMenuItemUpdateItems(const krMenuItemUpdateItemsData&) {}

void krVideoPreset::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record)
{
    if (record.entry == nullptr) return;
    // The name comes from a menu file and becomes part of a path: a plain name only.
    const krString& name = record.entry->GetIntName();
    const std::u16string_view text = name.View();
    if (text.find_first_of(u"\\/:") != std::u16string_view::npos ||
        text.find(u"..") != std::u16string_view::npos)
    {
        krConsoleHub::Printf("^1Video preset %ls is not a plain name", name);
        return;
    }
    if (krLuaHost* host = MenuScriptHost())
        host->RunFile(krString::Format(u"Misc\\VideoPreset%ls.cfg", name));
    krConfigFunc::OnMenuItemSelectionChanged(record);
}

void krVideoPreset::OnMenuEnabled(krMenuEnabledData& record)
{
    if (record.item != nullptr) record.enabled = record.item->GetIntName().ToInt() >= 0;
}

void krVideoMode::OnMenuItemInitSelection(krMenuItemInitSelectionData& record)
{
    if (pendingMode.IsEmpty()) pendingMode = MenuVariables().Get(u"VideoMode").GetValue();
    record.selection = pendingMode;
}

void krVideoMode::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record)
{
    if (record.entry != nullptr) pendingMode = record.entry->GetIntName();
}

void krVideoMode::OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record)
{
    // Built once: a list that has entries keeps them.
    krMenuItemList* entries = OptionEntriesOf(record);
    const krVideo* video = MenuVideo();
    if (entries == nullptr || !entries->empty() || video == nullptr) return;
    std::vector<krModeSize> sizes = SelectableDisplayModes(video->DisplayModes);
    std::sort(sizes.begin(), sizes.end());
    const krPropertyTable& attributes = record.properties;
    const krString& templateName = attributes.Get(u"Template").GetValue();
    const float offsetX = attributes.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = attributes.Get(u"OffsetY").GetFloat(20.0f);
    for (const krModeSize& size : sizes)
    {
        std::unique_ptr<krGameMenuItem> entry = MakeOptionEntry(templateName, record.item);
        if (!entry) return;
        const krString mode = krString::Format(u"%dx%d", size.width, size.height);
        LabelOptionEntry(*entry, mode, mode);
        const float place = float(entries->size());
        entry->x += offsetX * place;
        entry->y += offsetY * place;
        AppendMenuItem(*entries, record.item, std::move(entry));
    }
}

void krVideoMode::OnMenuEnabled(krMenuEnabledData& record)
{
    const krEngineWindow* window = MenuWindow();
    record.enabled = window != nullptr && window->IsFullscreen();
}

void krVideoMode::OnMenuClicked(krMenuCallData&)
{
    ApplyVideoModeText(pendingMode);
    MenuVariables().Set(krString(u"VideoMode"), pendingMode);
}

bool krVideoMode::OnPropertyChanged(const krString&, const krString& value)
{
    ApplyVideoModeText(value);
    return true;
}
