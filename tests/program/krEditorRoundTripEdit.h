#pragma once
// The scripted edit of the demo mission, played on the editor the program
// opened on it by whatever backend plays the user: the mission checked as it
// opens, "AI 7"'s rush player renamed "Edited 7", hits of 60 damage
// on every car, linked from the first gate, the sky's dialog cancelled, a link the target
// refuses, and the mission saved under a new name through the file chooser.
// The user is an interface, so that the same edit runs through the scripted
// driver and through a backend that draws.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNode.h"
#include "editor/krEditTriggerNode.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorPalette.h"
#include "engine/app/ui/krMFCApp.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krRushCreatePlayer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "tests/support/doubles/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the edit asks of the user: the actions of the scripted driver.
class krEditorUser
{
public:
    virtual ~krEditorUser() = default;
    virtual void Click(const ui::Window& window, ui::Point point) = 0;
    virtual void DoubleClick(const ui::Window& window, ui::Point point) = 0;
    virtual void Drag(const ui::Window& window, ui::Point from, ui::Point to) = 0;
    virtual bool Command(uint32_t id) = 0;
    virtual void SetControlText(const ui::Dialog& dialog, int32_t id, const std::string& text) = 0;
    virtual void ClickControl(const ui::Dialog& dialog, int32_t id) = 0;
    virtual void SelectItem(const ui::Dialog& dialog, int32_t id, int32_t index) = 0;
    // The next modal dialog is answered by the function, which gets the dialog shown.
    virtual void AnswerModal(std::function<void(ui::Dialog&)> answer) = 0;
    virtual void AnswerFile(std::optional<std::string> answer) = 0;
    virtual size_t BeepCount() const = 0;
    // Every text the view draws now.
    virtual std::vector<std::string> DrawnTexts(ui::View& view) = 0;
};

// The scripted driver as the user.
class krScriptedEditorUser : public krEditorUser
{
public:
    explicit krScriptedEditorUser(ui::ScriptedDriver& driver) : driver_(driver) {}
    void Click(const ui::Window& window, ui::Point point) override { driver_.Click(window, point); }
    void DoubleClick(const ui::Window& window, ui::Point point) override
    {
        driver_.DoubleClick(window, point);
    }
    void Drag(const ui::Window& window, ui::Point from, ui::Point to) override
    {
        driver_.Drag(window, from, to);
    }
    bool Command(uint32_t id) override { return driver_.Command(id); }
    void SetControlText(const ui::Dialog& dialog, int32_t id, const std::string& text) override
    {
        driver_.SetControlText(dialog, id, text);
    }
    void ClickControl(const ui::Dialog& dialog, int32_t id) override { driver_.ClickControl(dialog, id); }
    void SelectItem(const ui::Dialog& dialog, int32_t id, int32_t index) override
    {
        driver_.SelectItem(dialog, id, index);
    }
    void AnswerModal(std::function<void(ui::Dialog&)> answer) override
    {
        driver_.AnswerModal(std::move(answer));
    }
    void AnswerFile(std::optional<std::string> answer) override { driver_.AnswerFile(std::move(answer)); }
    size_t BeepCount() const override { return driver_.GetBeeps().size(); }
    std::vector<std::string> DrawnTexts(ui::View& view) override
    {
        std::vector<std::string> texts;
        for (const ui::DrawCall& call : driver_.DrawCalls(view))
            if (call.kind == ui::DrawKind::Text) texts.push_back(call.text);
        return texts;
    }

private:
    ui::ScriptedDriver& driver_;
};

// The editor's one mission document and its view, as the program opened them.
struct krEditedMission
{
    CRelationalEditorDoc* document = nullptr;
    CRelationalEditorView* view = nullptr;

    static krEditedMission Find()
    {
        krEditedMission found;
        krMFCApp* app = krMFCApp::Current();
        if (!app || app->GetDocTemplates().empty()) return found;
        const std::vector<ui::Document*> documents = app->GetDocTemplates().front()->GetDocuments();
        if (documents.size() != 1) return found;
        found.document = dynamic_cast<CRelationalEditorDoc*>(documents[0]);
        if (found.document && !found.document->GetViews().empty())
            found.view = dynamic_cast<CRelationalEditorView*>(found.document->GetViews()[0]);
        return found;
    }

    // The nodes whose runtime node is a T and passes the test, in the order they were read.
    template <class T> std::vector<krEditNode*> NodesOf(std::function<bool(T&)> test = nullptr) const
    {
        std::vector<krEditNode*> found;
        for (krEditNode* node : document->nodes)
            if (auto* trigger = dynamic_cast<T*>(node->GetTrigger()); trigger && (!test || test(*trigger)))
                found.push_back(node);
        return found;
    }
    // A point inside the node's body, as the view shows it (zoom 100, not scrolled).
    static ui::Point Inside(const krEditNode& node)
    {
        const ui::Rect box = node.Box();
        return {box.left + 10, box.bottom - 6};
    }
};

inline std::vector<std::string> NodeLines(krEditNode& node)
{
    std::vector<std::string> lines;
    if (auto* trigger = dynamic_cast<krEditTriggerNode*>(&node))
        for (int32_t i = 0; i < trigger->textLines.GetCount(); ++i)
            lines.push_back(trigger->textLines.lines[size_t(i)].ToUtf8());
    return lines;
}

// The entry's index in the dialog's list control; -1 when it has none.
inline int32_t ItemIndex(const ui::Dialog& dialog, int32_t id, const std::string& text)
{
    const ui::Control* control = dialog.GetControl(id);
    for (int32_t i = 0; control && i < control->GetCount(); ++i)
        if (control->GetItem(i) == text) return i;
    ADD_FAILURE() << "no entry \"" << text << "\" in control " << id;
    return -1;
}

// Steps 1 to 6 of the round trip; the mission is saved as savedName. In
// step 4 the user selects the last gate's checkpoint, and placeCheckpoint
// (when given) puts the game's free camera and presses the place key in the
// game's window, which the editor's backend does not reach. The test run
// (Ctrl+R) is the caller's.
inline void PlayDemoMissionEdit(krEditorUser& user, const std::string& savedName,
                                const std::function<void(krEditNode& checkpoint)>& placeCheckpoint = nullptr)
{
    krEditedMission mission = krEditedMission::Find();
    ASSERT_NE(mission.document, nullptr) << "the editor opened one mission";
    ASSERT_NE(mission.view, nullptr);
    CRelationalEditorView& view = *mission.view;
    view.SetZoom(100);

    // 1. Every node drawn with its title and lines; nothing the editor did not know.
    const std::vector<std::string> texts = user.DrawnTexts(view);
    const auto drawn = [&](const std::string& text)
    { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    ASSERT_GT(mission.document->nodes.size(), 40u);
    for (krEditNode* node : mission.document->nodes)
    {
        EXPECT_TRUE(drawn(node->TitleText())) << node->TitleText();
        for (const std::string& line : NodeLines(*node))
        {
            EXPECT_TRUE(drawn(line)) << node->TitleText() << ": " << line;
            EXPECT_EQ(line.find("Unknown ClassID"), std::string::npos) << node->TitleText();
        }
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Type: SkarDemo"), 8);
    EXPECT_TRUE(drawn("Demo")) << "the sky";
    EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("Count = ", 0) == 0; }),
              2)
        << "the spawners";

    // 2. "AI 7"'s rush player renamed.
    const std::vector<krEditNode*> ai7 = mission.NodesOf<krRushCreatePlayer>(
        [](krRushCreatePlayer& player) { return player.name.EqualsW(u"AI 7"); });
    ASSERT_EQ(ai7.size(), 1u);
    user.AnswerModal(
        [&user](ui::Dialog& dialog)
        {
            EXPECT_EQ(dialog.GetTemplate().resource, 296);
            user.SetControlText(dialog, 1097, "Edited 7");
            user.ClickControl(dialog, ui::kIdOk);
        });
    user.DoubleClick(view, krEditedMission::Inside(*ai7[0]));
    EXPECT_EQ(dynamic_cast<krRushCreatePlayer*>(ai7[0]->GetTrigger())->name.ToUtf8(), "Edited 7");

    // 3. Hurt nodes from the palette, each linked from the first gate, the
    // target of each one of the race's car nodes: at each pass of the gate
    // every car takes a hit of 60 (a car a third, an AI's car a twelfth of
    // that). A hurt node damages only what its targets stand for (the
    // instigator, a car, stands for nothing), its targets one after the other
    // with what the one before left of the hit, and a hit below 1/400 of a
    // car's health leaves the car as it was: so one node for each car.
    const std::vector<krEditNode*> gates = mission.NodesOf<krCheckpoint>();
    ASSERT_FALSE(gates.empty());
    const std::vector<krEditNode*> cars = mission.NodesOf<krCreateCar>();
    ASSERT_EQ(cars.size(), 8u);
    const krPaletteEntry* hurtTool = FindPaletteEntry(40);
    ASSERT_TRUE(hurtTool && hurtTool->button);
    // Below the whole graph.
    int32_t bottom = 0;
    for (krEditNode* node : mission.document->nodes)
        bottom = std::max(bottom, node->Box().bottom);
    const int32_t hurtRow = bottom + 60;
    const std::vector<int32_t>& gateLinks = dynamic_cast<krCheckpoint*>(gates[0]->GetTrigger())->links;
    for (size_t i = 0; i < cars.size(); ++i)
    {
        user.Click(*hurtTool->button, {2, 2});
        user.Click(view, {20 + int32_t(i) * 200, hurtRow});
        krEditNode& hurt = *mission.document->nodes.back();
        auto* hurtNode = dynamic_cast<krHurtEntity*>(hurt.GetTrigger());
        ASSERT_NE(hurtNode, nullptr);
        user.Click(*FindPaletteEntry(2)->button, {2, 2});
        user.Drag(view, gates[0]->GetCentre(), hurt.GetCentre());
        user.Click(*FindPaletteEntry(4)->button, {2, 2});
        user.Drag(view, hurt.GetCentre(), cars[i]->GetCentre());
        user.Click(*FindPaletteEntry(1)->button, {2, 2});
        EXPECT_NE(std::find(gateLinks.begin(), gateLinks.end(), hurt.GetTriggerId()), gateLinks.end());
        EXPECT_EQ(hurtNode->targetLinks, std::vector<int32_t>{cars[i]->GetTriggerId()});
        user.AnswerModal(
            [&user](ui::Dialog& dialog)
            {
                EXPECT_EQ(dialog.GetTemplate().resource, 255);
                user.SelectItem(dialog, 1033, ItemIndex(dialog, 1033, "Hit"));
                user.SetControlText(dialog, 1100, "60");
                user.ClickControl(dialog, ui::kIdOk);
            });
        user.DoubleClick(view, krEditedMission::Inside(hurt));
        EXPECT_EQ(hurtNode->damageType, krHurtEntity::kHitDamage);
        EXPECT_EQ(hurtNode->damage, 60.0f);
        const std::vector<std::string> hurtLines = NodeLines(hurt);
        EXPECT_NE(std::find(hurtLines.begin(), hurtLines.end(), "Damage = 60.00"), hurtLines.end());
    }

    // 4. The last gate's checkpoint selected (and placed at the camera).
    user.Click(view, krEditedMission::Inside(*gates.back()));
    EXPECT_TRUE(gates.back()->IsSelected());
    if (placeCheckpoint) placeCheckpoint(*gates.back());
    user.Click(view, {20, hurtRow + 400});

    // 5. The sky's dialog cancelled changes nothing; a relay's link to an enter
    // event is refused with a beep: an event takes normal links from volumes only.
    const std::vector<krEditNode*> skies = mission.NodesOf<krLoadSky>();
    ASSERT_EQ(skies.size(), 1u);
    const std::vector<std::string> skyLines = NodeLines(*skies[0]);
    user.AnswerModal([&user](ui::Dialog& dialog) { user.ClickControl(dialog, ui::kIdCancel); });
    user.DoubleClick(view, krEditedMission::Inside(*skies[0]));
    EXPECT_EQ(NodeLines(*skies[0]), skyLines);
    EXPECT_EQ(dynamic_cast<krLoadSky*>(skies[0]->GetTrigger())->skySet.ToUtf8(), "Demo");

    const std::vector<krEditNode*> relays = mission.NodesOf<krDummyTrigger>();
    ASSERT_FALSE(relays.empty());
    user.Click(*FindPaletteEntry(26)->button, {2, 2});
    user.Click(view, {20, hurtRow + 160});
    krEditNode* event = mission.document->nodes.back();
    const size_t beeps = user.BeepCount();
    user.Click(*FindPaletteEntry(2)->button, {2, 2});
    user.Drag(view, relays[0]->GetCentre(), event->GetCentre());
    user.Click(*FindPaletteEntry(1)->button, {2, 2});
    EXPECT_EQ(user.BeepCount(), beeps + 1);
    const std::vector<int32_t>& relayLinks = dynamic_cast<krDummyTrigger*>(relays[0]->GetTrigger())->links;
    EXPECT_EQ(std::find(relayLinks.begin(), relayLinks.end(), event->GetTriggerId()), relayLinks.end());

    // 6. Saved under a new name.
    user.AnswerFile(savedName);
    EXPECT_TRUE(user.Command(ui::kIdFileSaveAs));
    EXPECT_EQ(mission.document->GetPathName(), savedName);
}
