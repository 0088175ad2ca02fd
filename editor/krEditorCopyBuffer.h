#pragma once
// What Copy put aside for Paste, program-wide: clones of the copied nodes, in
// no document and no scene, each with the id of the node it was made from,
// and the scene those ids belong to. Pasting adds the clones to a document,
// points their links among each other at the new copies, and empties the
// buffer. Links to nodes that were not copied keep their targets when pasted
// into the scene they came from; in another scene those ids name other nodes,
// so they are dropped.
#include "editor/krEditNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRelationalEditorDoc;
class krScene;

class krEditorCopyBuffer
{
public:
    static krEditorCopyBuffer& The();

    // Drops an earlier copy that was never pasted.
    void Copy(const std::vector<krEditNode*>& nodes, const krScene* from);
    // The clones, now the document's, in copy order; the buffer is empty after.
    std::vector<krEditNode*> PasteInto(CRelationalEditorDoc& document);
    void Clear();
    // A scene that goes: a later paste anywhere treats its ids as foreign.
    void ForgetScene(const krScene* scene);
    bool IsEmpty() const { return clones_.empty(); }

private:
    std::vector<std::unique_ptr<krEditNode>> clones_;
    std::vector<int32_t> sourceIds_;
    const krScene* sourceScene_ = nullptr;
};

// Set by a paste: the next press of the selection tool only clears it, so
// that the pasted nodes stay the selection to be dragged off their originals.
extern bool SkipNextSelectClick;
