/*
 * Implements the HUD menu, text message and HUD link nodes. Each constructor sets its link options
 * and calls Refresh, ShowSettings copies fields into the node's dialog and writes them back
 * through RunSettings, and RefreshTexts rebuilds the lines from the fields. The HUD link's slot
 * and operation names live in two static krChoiceList objects shared by every instance. These feed
 * both its text lines and its dialog's choices, so a name and its index agree in both places.
 */
#include "editor/world/krEditHUDNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/world/krWorldDialogValues.h"

// Defined once for the class; each list stays empty until a constructor's FillOnce call.
krChoiceList krEditHUDLink::typeNames;
krChoiceList krEditHUDLink::modeNames;

void krEditCreateHUD::DeclareMessages(krMessageDeclarer<krEditCreateHUD>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateHUD::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditCreateHUD::krEditCreateHUD() : krEditWorldNode(1)
{
    unconditionalLinks = true;
    Refresh();
}

krEditCreateHUD::krEditCreateHUD(const krEditCreateHUD& source) : krEditWorldNode(source)
{
    // After the base copy, the trigger part is assigned again, then the listed fields; any other
    // member keeps its constructed value.
    krTrigger::operator=(source);
    menuFile = source.menuFile;
    // legacyWords is a plain array, so it is copied element by element with std::copy; it cannot
    // be assigned as a whole.
    std::copy(std::begin(source.legacyWords), std::end(source.legacyWords), legacyWords);
    textKey = source.textKey;
    imageKey = source.imageKey;
    showTime = source.showTime;
    fadeTime = source.fadeTime;
    cacheMenu = source.cacheMenu;
}

bool krEditCreateHUD::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateHUDDialog dialog;
    dialog.Name = menuFile.ToUtf8();
    // The dialog's Key0 and Key1 carry textKey and imageKey.
    dialog.Key0 = textKey.ToUtf8();
    dialog.Key1 = imageKey.ToUtf8();
    dialog.ActiveTime = showTime;
    dialog.RemoveTime = fadeTime;
    dialog.Cache = CheckOf(cacheMenu);
    return RunSettings(dialog,
                       [&]
                       {
                           menuFile = krString::FromUtf8(dialog.Name.c_str());
                           textKey = krString::FromUtf8(dialog.Key0.c_str());
                           imageKey = krString::FromUtf8(dialog.Key1.c_str());
                           showTime = dialog.ActiveTime;
                           fadeTime = dialog.RemoveTime;
                           cacheMenu = FlagOf(dialog.Cache);
                       });
}

void krEditCreateHUD::OnSendOrientation(const krTriggerSendOrientationData& /*pose*/) {}

void krEditCreateHUD::RefreshTexts()
{
    textLines.SetLine(0, menuFile);
}

void krEditCreateTextMessage::DeclareMessages(krMessageDeclarer<krEditCreateTextMessage>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCreateTextMessage::krEditCreateTextMessage() : krEditWorldNode(3)
{
    Refresh();
}

bool krEditCreateTextMessage::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateTextMessageDialog dialog;
    dialog.IconName = iconName.ToUtf8();
    // textKey is handed over without conversion; RefreshTexts prints it with %d, so a key of 7
    // shows as "Key: 7".
    dialog.Key = textKey;
    dialog.Absolute = CheckOf(absolute);
    return RunSettings(dialog,
                       [&]
                       {
                           iconName = krString::FromUtf8(dialog.IconName.c_str());
                           textKey = dialog.Key;
                           absolute = FlagOf(dialog.Absolute);
                       });
}

void krEditCreateTextMessage::RefreshTexts()
{
    textLines.SetLine(0, krString::Format(u"Icon: %s", iconName));
    textLines.SetLine(1, krString::Format(u"Key: %d", textKey));
    textLines.SetLine(2, FlagLine(u"Absolute: %s", absolute));
}

void krEditHUDLink::DeclareMessages(krMessageDeclarer<krEditHUDLink>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditHUDLink::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditHUDLink::krEditHUDLink() : krEditWorldNode(3)
{
    // Every constructor passes the words, but the lists are static and shared, so all HUD link
    // nodes read the same names.
    typeNames.FillOnce({u"Space 1", u"Space 2", u"Map", u"Weapon", u"Arrow", u"Custom"});
    modeNames.FillOnce({u"Increment", u"Decrement", u"Inc/Max", u"Inc/Max+1"});
    AddLinkStorage(&krHUDLink::targetLinks, krLinkKind::Target);
    Refresh();
}

krEditHUDLink::krEditHUDLink(const krEditHUDLink& source) : krEditWorldNode(source)
{
    krTrigger::operator=(source);
    image = source.image;
    color = source.color;
    targetLinks = source.targetLinks;
    kind = source.kind;
    mode = source.mode;
    name = source.name;
}

bool krEditHUDLink::ShowSettings(ui::WindowId /*parent*/)
{
    krHUDLinkDialog dialog;
    // The dialog's choices come from the same lists as the text lines, so index and name agree in
    // both.
    dialog.slots = typeNames.Utf8Words();
    dialog.operations = modeNames.Utf8Words();
    dialog.Image = image.ToUtf8();
    // ShowColour and TakeColour move color into and out of the dialog around the edit.
    ShowColour(dialog, color);
    dialog.Slot = kind;
    dialog.Operation = mode;
    dialog.Name = name.ToUtf8();
    return RunSettings(dialog,
                       [&]
                       {
                           image = krString::FromUtf8(dialog.Image.c_str());
                           TakeColour(dialog, color);
                           kind = dialog.Slot;
                           mode = dialog.Operation;
                           name = krString::FromUtf8(dialog.Name.c_str());
                       });
}

void krEditHUDLink::OnSendOrientation(const krTriggerSendOrientationData& /*pose*/) {}

void krEditHUDLink::RefreshTexts()
{
    textLines.SetLine(0, name);
    // The stored index picks the name by position: kind 0 shows "Space 1", kind 2 "Map" and kind 5
    // "Custom"; mode 3 shows "Inc/Max+1".
    textLines.SetLine(1, typeNames.At(kind));
    textLines.SetLine(2, modeNames.At(mode));
}
