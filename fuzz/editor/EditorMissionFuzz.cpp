// The editor's reading of a mission: a fuzz-made dump read through the
// palette's node factories (the game's for the kinds it has none of), then
// every node the document gained drawn with its links into a recording canvas,
// hit, dragged and copied, then each node's settings answered with OK: a node
// that takes them shows its lines and colours again. A refused read leaves nothing in the scene; an
// accepted one gives the document exactly the nodes of the scene. Opened as a
// document, whatever it holds, the mission has a mission start for its root.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "editor/shell/krEditorReadFactories.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/support/doubles/ScriptedDriver.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <vector>

namespace
{
// Every line of a link comes with its arrowhead's two: three per link drawn.
void DrawGraph(krScene& scene, const std::vector<krEditNode*>& nodes)
{
    for (krEditNode* node : nodes)
    {
        ui::Canvas canvas;
        node->SetSelected(true);
        node->Draw(canvas);
        const size_t box = canvas.GetCalls().size();
        size_t links = 0;
        for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
            links += node->GetLinkIds(kind).size();
        node->DrawLinks(scene, {{node->GetTriggerId(), 0, krLinkKind::Normal}}, canvas);
        FUZZ_CHECK((canvas.GetCalls().size() - box) % 3 == 0);
        FUZZ_CHECK(canvas.GetCalls().size() - box <= 3 * links);

        const ui::Point centre = node->GetCentre();
        int32_t id = 0;
        int32_t kind = 0;
        node->HitTestLink(scene, {centre.x + 3, centre.y + 2}, id, kind);
        node->HitTest(centre);
        node->IntersectsRect({centre.x - 100, centre.y - 100, centre.x + 100, centre.y + 100}, true);
        node->DragTo(centre, {centre.x + 17, centre.y - 23});

        const std::unique_ptr<krEditNode> copy(node->Clone());
        FUZZ_CHECK(copy != nullptr);
        for (int32_t k = 0; k < krLinkKind::Count; ++k)
            FUZZ_CHECK(copy->GetLinkIds(k) == node->GetLinkIds(k));
    }
}

// A number the dialog cannot show back (NaN, say) keeps it open; the driver
// then cancels it, which is no fault of the node.
void AnswerSettingsWithOk(const std::vector<krEditNode*>& nodes)
{
    ui::Application app;
    ui::ScriptedDriver driver(app, [](const std::string&) {});
    for (krEditNode* node : nodes)
    {
        driver.AnswerModal([&driver](ui::Dialog& dialog) { driver.ClickControl(dialog, ui::kIdOk); });
        const auto* lines = dynamic_cast<krEditTriggerNode*>(node);
        const int32_t count = lines ? lines->textLines.GetCount() : 0;
        if (node->ShowSettings(ui::kNoWindow) && lines) FUZZ_CHECK(lines->textLines.GetCount() == count);
        ui::Canvas canvas;
        node->Draw(canvas);
    }
}

void OpenAsDocument(const uint8_t* data, size_t size)
{
    fuzz::FuzzFiles files;
    files.Put(u"Scripts\\Fuzz.krScript", std::string_view(reinterpret_cast<const char*>(data), size));
    CRelationalEditorDoc document;
    FUZZ_CHECK(document.OnOpenDocument("Scripts\\Fuzz.krScript"));
    FUZZ_CHECK(document.root != nullptr);
    FUZZ_CHECK(document.root->nodeRole == krEditMission::kRootRole);
    FUZZ_CHECK(krEditNode::NodeOf(*document.scene, document.root->GetTriggerId()) == document.root);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterTriggerClasses();
    OpenAsDocument(data, size);
    const std::vector<uint8_t> bytes(data, data + size);
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    CRelationalEditorDoc document;
    krSerializeLoad reader;
    reader.scene = scene.get();
    {
        // The first factory of a class id is the one the reader asks.
        const krEditorReadFactories editorKinds(reader, document);
        for (const krSerializeFactory* factory : GetTriggerFactories())
            reader.AddFactory(*factory);
        krMemoryReadStream stream(bytes, krString(u"Missions\\Fuzz.krScript"));
        std::vector<int32_t> roots;
        reader.ReadDump(stream, roots, 1);
    }
    if (reader.Failed())
    {
        // The nodes went with the refused read, and left the list.
        FUZZ_CHECK(scene->GetEntityCount() == 0);
        FUZZ_CHECK(document.nodes.empty());
        return 0;
    }

    // The palette's kinds are the editor's nodes; the others stay runtime triggers.
    size_t editorKinds = 0;
    for (const krEditNodeFactory* factory : EditorFactories())
    {
        std::vector<krMessageReceiver*> ofKind;
        scene->FindAllEntitiesOfClass(ofKind, factory->classId);
        editorKinds += ofKind.size();
    }
    FUZZ_CHECK(document.nodes.size() == editorKinds);
    for (krEditNode* node : document.nodes)
        FUZZ_CHECK(krEditNode::NodeOf(*scene, node->GetTriggerId()) == node);
    DrawGraph(*scene, document.nodes);
    AnswerSettingsWithOk(document.nodes);
    return 0;
}
