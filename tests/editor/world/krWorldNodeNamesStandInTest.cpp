// The HUD-link node's name tables, handed to its dialog as the node will:
// each combo lists its table whole and in its order.
#include "editor/world/krWorldNodeNamesStandIn.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

// Converts each name to UTF-8 in order, so it can be handed to the dialog and compared with
// std::string literals.
Names Utf8(const std::vector<krString>& names)
{
    Names texts;
    for (const krString& name : names)
        texts.push_back(name.ToUtf8());
    return texts;
}

// Reads the combo with that id entry by entry, from index 0 up to its count, keeping the order
// shown.
Names Entries(ui::Dialog& dialog, int32_t id)
{
    Names texts;
    const ui::Control* combo = dialog.GetControl(id);
    for (int32_t i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetItem(i));
    return texts;
}

TEST(krWorldNodeNamesStandIn, TheDialogsListTheTablesWholeAndInOrder)
{
    ui::Application app;
    UiTestDriver driver(app);
    // The tables are set before DoModal, as the node would set them, so the dialog fills its
    // combos from them when it opens.
    krHUDLinkDialog hud;
    hud.slots = Utf8(krHUDSlotNames());
    hud.operations = Utf8(krHUDOperationNames());
    // The answer is queued before DoModal. It checks both combos while the dialog is up and then
    // clicks OK, which DoModal returns.
    driver.AnswerModal(
        [&](ui::Dialog& dialog)
        {
            EXPECT_EQ(Entries(dialog, 1033),
                      (Names{"Space 1", "Space 2", "Map", "Weapon", "Arrow", "Custom"}));
            EXPECT_EQ(Entries(dialog, 1101), (Names{"Increment", "Decrement", "Inc/Max", "Inc/Max+1"}));
            driver.ClickControl(dialog, ui::kIdOk);
        });
    EXPECT_EQ(hud.DoModal(), ui::kIdOk);
}

} // namespace
