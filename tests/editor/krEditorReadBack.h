#pragma once
// What the editor tests share to build graphs and read missions: a relay
// placed in a document as the view places one, a saved mission read into a
// scene through the palette's factories, as the editor opens one, and the
// lines a node shows.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNodeFactory.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/shell/krEditorPalette.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeLoad.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline krEditDummyTrigger& AddRelayTo(CRelationalEditorDoc& document, const ui::Rect& rect)
{
    auto made = std::make_unique<krEditDummyTrigger>();
    krEditDummyTrigger& node = *made;
    node.SetRect(rect);
    node.document = &document;
    document.scene->AddEntity(std::unique_ptr<krDummyTrigger>(made.release()));
    document.nodes.push_back(&node);
    return node;
}

// The roots read; the game, when given, as the editor's is.
inline std::vector<int32_t> ReadThroughPalette(krScene& scene, const std::vector<uint8_t>& saved,
                                               krRunningGame* context = nullptr)
{
    BuildEditorPalette();
    krSerializeLoad reader;
    reader.scene = &scene;
    reader.context = context;
    for (krEditNodeFactory* entry : EditorFactories())
        reader.AddFactory(*entry);
    krMemoryReadStream in(saved, krString(u"Missions\\Edited.krScript"));
    std::vector<int32_t> roots;
    reader.ReadDump(in, roots, 1);
    return roots;
}

inline std::vector<std::u16string> NodeLines(const krEditTriggerNode& node)
{
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < node.textLines.GetCount(); ++i)
        lines.emplace_back(node.textLines.lines[size_t(i)].View());
    return lines;
}
