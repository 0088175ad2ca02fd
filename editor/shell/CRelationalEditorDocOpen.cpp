// Opening a mission: the palette's factories and the document's root factory
// make the nodes the reader finds.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/krEditorGame.h"
#include "editor/shell/krEditorReadFactories.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetScene.h"

bool CRelationalEditorDoc::OnOpenDocument(const std::string& path)
{
    const krString name = krString::FromUtf8(path.c_str());
    if (!FileCanRead(name)) return false;
    RestoreGameWorkingDirectory();
    krSerializeLoad reader;
    reader.context = CurrentGameLayerOrNull();
    reader.scene = scene.get();
    // The reader leaves the roots as they were for a file that is no dump at all.
    constexpr int32_t kNothingRead = -1;
    std::vector<int32_t> roots{kNothingRead};
    bool refused = false;
    {
        const krEditorReadFactories kinds(reader, *this);
        // Program-wide: the root keeps its factory for its copies, which outlive the read.
        static krEditMissionFactory rootFactory;
        rootFactory.document = this;
        reader.AddFactory(rootFactory);
        reader.ReadDump(name, roots, 1);
        rootFactory.document = nullptr;
        refused = reader.Failed() || roots == std::vector<int32_t>{kNothingRead};
    }
    if (refused) roots.clear();
    // What could not be read is still the user's, and often mended by hand: a save asks before it goes.
    unreadPath = refused ? path : std::string();
    // Only a mission start can be the root; anything else would be taken for one.
    krMessageReceiver* first = roots.empty() ? nullptr : scene->GetEntity(roots.front());
    root = dynamic_cast<krEditMission*>(first);
    furtherRoots.clear();
    for (size_t i = root ? 1 : 0; i < roots.size(); ++i)
        if (roots[i] != 0) furtherRoots.push_back(roots[i]);
    if (!root)
    {
        krConsoleHub::Printf("^3%ls: no mission start comes first; the mission gets a new root", name);
        MakeFreshRoot();
    }
    SetModifiedFlag(false);
    return true;
}
