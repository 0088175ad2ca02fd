#include "editor/CRelationalEditorDoc.h"

#include "editor/krEditMission.h"
#include "editor/krEditNode.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/krEditorGame.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Services.h"

namespace
{

krScene* currentScene = nullptr;

// Names longer than the file layer takes would cut the copy's name to the mission's own.
constexpr size_t kLongestPath = 4095 - 3;

// The nodes the roots reach through no link are not in the file; each gets a line.
bool WriteMission(krScene& scene, const krString& name, const std::vector<int32_t>& roots, bool swap,
                  const std::vector<krEditNode*>* unreached = nullptr)
{
    krSerializeSave writer;
    writer.scene = &scene;
    writer.swapBytes = swap;
    if (!writer.WriteDumpList(name, roots)) return false;
    if (unreached)
        for (krEditNode* node : *unreached)
            if (!writer.HasWritten(node->GetTriggerId()))
            {
                const ui::Rect box = node->GetRect();
                krConsoleHub::Printf(
                    "^3%ls: \"%s\" at (%d, %d) is linked from nothing the mission start reaches "
                    "and is not in the file",
                    name, node->TitleText().c_str(), box.left, box.top);
            }
    return true;
}

} // namespace

krScene* CurrentEditorScene()
{
    return currentScene;
}

void SetCurrentEditorScene(krScene* scene)
{
    currentScene = scene;
}

CRelationalEditorDoc::CRelationalEditorDoc() : scene(std::make_unique<krNetScene>())
{
    SetCurrentEditorScene(scene.get());
}

CRelationalEditorDoc::~CRelationalEditorDoc()
{
    if (CurrentEditorScene() == scene.get()) SetCurrentEditorScene(nullptr);
    ForgetPublishedScene(scene.get());
    krEditorCopyBuffer::The().ForgetScene(scene.get());
    // Each node leaves the list as its trigger goes with the scene.
    scene.reset();
    for (krEditNode* node : nodes)
        node->document = nullptr;
}

bool CRelationalEditorDoc::OnNewDocument()
{
    if (!ui::Document::OnNewDocument()) return false;
    MakeFreshRoot();
    return true;
}

void CRelationalEditorDoc::MakeFreshRoot()
{
    auto made = std::make_unique<krEditMission>();
    krEditMission* node = made.get();
    const ui::Size size = node->GetSize();
    node->SetRect({100, 100, 100 + size.cx, 100 + size.cy});
    node->context = CurrentGameLayerOrNull();
    node->document = this;
    if (scene->AddEntity(std::unique_ptr<krStartTrigger>(made.release())) == 0) return;
    root = node;
    nodes.push_back(node);
}

bool CRelationalEditorDoc::OnSaveDocument(const std::string& path)
{
    if (!SaveMission(path)) return false;
    ui::MessageBox("Mission saved", "Torvik Rally", ui::kMbOk);
    return true;
}

bool CRelationalEditorDoc::SaveMission(const std::string& path)
{
    const krString name = krString::FromUtf8(path.c_str());
    if (size_t(name.Length()) > kLongestPath)
    {
        krConsoleHub::Printf("^1%ls: the path is too long to save a mission to", name);
        return false;
    }
    if (!root) return false;
    std::vector<int32_t> roots{root->GetTriggerId()};
    for (const int32_t further : furtherRoots)
        if (scene->GetEntity(further)) roots.push_back(further);
    const krString copy = krString::FromUtf8((path + "WII").c_str());
    const bool saved =
        WriteMission(*scene, name, roots, false, &nodes) && WriteMission(*scene, copy, roots, true);
    RestoreGameWorkingDirectory();
    return saved;
}

bool CRelationalEditorDoc::SaveNodeList(const std::string& path, const std::vector<int32_t>& ids)
{
    krSerializeSave writer;
    writer.scene = scene.get();
    const bool saved = writer.WriteDumpList(krString::FromUtf8(path.c_str()), ids);
    RestoreGameWorkingDirectory();
    return saved;
}
