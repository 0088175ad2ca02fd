#include "editor/CRelationalEditorDoc.h"

#include "editor/krEditMission.h"
#include "editor/krEditNode.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/krEditorGame.h"
#include "editor/krFilesWrittenTogether.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Services.h"

#include <string>
#include <string_view>

namespace
{

krScene* currentScene = nullptr;

// Names longer than the file layer takes would cut the copy's name (or its
// temporary's) to the mission's own.
constexpr size_t kLongestPath = 4095 - 7;

// The dump of what the roots reach; the nodes it leaves out (each is not in the
// file: a line says so) when asked for. Empty when the graph nests too deep.
std::vector<uint8_t> MissionBytes(krScene& scene, const krString& name, const std::vector<int32_t>& roots,
                                  bool swap, const std::vector<krEditNode*>* unreached = nullptr)
{
    krSerializeSave writer;
    writer.scene = &scene;
    writer.swapBytes = swap;
    krMemoryWriteStream dump(name);
    if (!writer.WriteDumpTo(dump, roots)) return {};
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
    return dump.GetBytes();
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
    SetModifiedFlag(false);
    return true;
}

bool CRelationalEditorDoc::IsModified() const
{
    return ui::Document::IsModified() || NodeBytes() != unmodifiedBytes_;
}

void CRelationalEditorDoc::SetModifiedFlag(bool modified)
{
    ui::Document::SetModifiedFlag(modified);
    if (!modified) unmodifiedBytes_ = NodeBytes();
}

std::vector<uint8_t> CRelationalEditorDoc::NodeBytes() const
{
    std::vector<int32_t> ids;
    ids.reserve(nodes.size());
    for (krEditNode* node : nodes)
        ids.push_back(node->GetTriggerId());
    krSerializeSave writer;
    writer.scene = scene.get();
    krMemoryWriteStream dump;
    // A graph that nests too deep still gives the same bytes for the same nodes.
    writer.WriteDumpTo(dump, ids);
    return dump.GetBytes();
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
    const bool overUnread = IsUnreadFile(path);
    if (overUnread &&
        ui::MessageBox(path + " could not be read when it was opened, and this mission holds none of it.\n"
                              "Replace it with this mission?",
                       "Torvik Rally", ui::kMbYesNo | ui::kMbIconExclamation) != ui::kIdYes)
        return false;
    krString whyNot;
    if (!SaveMission(path, &whyNot))
    {
        ui::MessageBox("Cannot save " + path + ": " + whyNot.ToUtf8(), "Error", ui::kMbOk | ui::kMbIconError);
        return false;
    }
    if (overUnread) unreadPath.clear();
    SetModifiedFlag(false);
    ui::MessageBox("Mission saved", "Torvik Rally", ui::kMbOk);
    return true;
}

bool CRelationalEditorDoc::IsUnreadFile(const std::string& path) const
{
    if (unreadPath.empty()) return false;
    // Any spelling of the name reads the same file; a file not there yet is another.
    const std::optional<os::FileIdentity> unread = GetFileIdentity(krString::FromUtf8(unreadPath.c_str()));
    return unread && unread == GetFileIdentity(krString::FromUtf8(path.c_str()));
}

bool CRelationalEditorDoc::SaveMission(const std::string& path, krString* whyNot)
{
    const krString name = krString::FromUtf8(path.c_str());
    const auto fail = [&](krString reason)
    {
        // Joined, not formatted: the formatter gives up on texts as long as paths get.
        krConsoleHub::Global()->Print(
            0, krString::Joined({u"^1Cannot write ", name.View(), u": ", reason.View()}));
        if (whyNot) *whyNot = std::move(reason);
        return false;
    };
    if (size_t(name.Length()) > kLongestPath)
        return fail(krString(u"the path is too long to save a mission to"));
    if (!root) return fail(krString(u"the mission has no start"));
    std::vector<int32_t> roots{root->GetTriggerId()};
    for (const int32_t further : furtherRoots)
        if (scene->GetEntity(further)) roots.push_back(further);
    const krString copy = krString::FromUtf8((path + "WII").c_str());
    std::vector<krFileToWrite> files{{name, MissionBytes(*scene, name, roots, false, &nodes)},
                                     {copy, MissionBytes(*scene, copy, roots, true)}};
    if (files[0].bytes.empty() || files[1].bytes.empty())
        return fail(krString(u"the mission nests too deep to be read back"));
    krString reason;
    // Both files or neither: the copy must never tell another mission than the file beside it.
    const bool saved = WriteFilesTogether(files, reason);
    RestoreGameWorkingDirectory();
    return saved || fail(reason);
}

bool CRelationalEditorDoc::SaveNodeList(const std::string& path, const std::vector<int32_t>& ids)
{
    krSerializeSave writer;
    writer.scene = scene.get();
    const bool saved = writer.WriteDumpList(krString::FromUtf8(path.c_str()), ids);
    RestoreGameWorkingDirectory();
    return saved;
}
