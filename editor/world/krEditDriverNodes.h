#pragma once
// The driver nodes: the AI driver's creation ("Random spawn", "Random
// respawn" and "Follow path" lines; targets and path links as its target and
// subject links, alternate links taken and kept nowhere), the human driver's
// creation (one empty line, target links, no settings) and the AI driver's
// removal ("Keep Car" line).
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krDestroyAIDriver.h"

class krEditCreateAIDriverTrigger : public krEditWorldNode<krCreateAIDriver>
{
    KR_EDIT_TRIGGER(krEditCreateAIDriverTrigger, krCreateAIDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateAIDriverTrigger>& messages);

    krEditCreateAIDriverTrigger();
    krEditCreateAIDriverTrigger(const krEditCreateAIDriverTrigger& source) = default;

    // Every kind, the alternate one included.
    bool SupportsLinkKind(int32_t kind) const override;
    bool ShowSettings(ui::WindowId parent) override;
    // The cars it drove are the running mission's.
    void OnCopied() override;

private:
    void RefreshTexts() override;
};

class krEditCreateDriverTrigger : public krEditWorldNode<krCreateHumanDriver>
{
    KR_EDIT_TRIGGER(krEditCreateDriverTrigger, krCreateHumanDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateDriverTrigger>& messages);

    krEditCreateDriverTrigger();
    krEditCreateDriverTrigger(const krEditCreateDriverTrigger& source) = default;

    // The driver it made is the running mission's.
    void OnCopied() override;
};

class krEditDestroyAIDriver : public krEditWorldNode<krDestroyAIDriver>
{
    KR_EDIT_TRIGGER(krEditDestroyAIDriver, krDestroyAIDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krEditDestroyAIDriver>& messages);

    krEditDestroyAIDriver();
    krEditDestroyAIDriver(const krEditDestroyAIDriver& source) = default;

    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};
