#pragma once
// The document of one mission: the scene its nodes live in (each node's
// trigger is an entity of it under its id), the root node, and the nodes in
// the order they were made. A new mission is its root alone; an opened one is
// read through the palette's factories and the root's own; saving writes what
// the root reaches (and what the file's further roots reach, which it keeps),
// and the byte-reversed copy beside it ("WII" appended).
// A document always has a root: a file whose first root is not a mission start,
// or that the reader refused, gets a fresh one. A save over a file the reader
// refused asks first; a save marks the document unmodified, and one that fails
// says so in a message box and leaves it modified.
#include "platform/ui/Document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class krEditMission;
class krString;
class krEditNode;
class krNetScene;
class krScene;

// The scene of the mission document last made or pointed at; null without one.
krScene* CurrentEditorScene();
void SetCurrentEditorScene(krScene* scene);

class CRelationalEditorDoc : public ui::Document
{
public:
    CRelationalEditorDoc();
    ~CRelationalEditorDoc() override;
    CRelationalEditorDoc(const CRelationalEditorDoc&) = delete;
    CRelationalEditorDoc& operator=(const CRelationalEditorDoc&) = delete;

    bool OnNewDocument() override;
    // False, without a word, for a path no mounted file system can read.
    bool OnOpenDocument(const std::string& path) override;
    // "Mission saved" only when both files were written; else a box and the writer's line say why not.
    bool OnSaveDocument(const std::string& path) override;
    // The mission and its byte-reversed copy, both or neither; false, with a
    // console line and the reason in whyNot, when they were not written or the
    // path is too long to name the copy.
    bool SaveMission(const std::string& path, krString* whyNot = nullptr);
    // A dump whose roots are those entities, in order; no copy.
    bool SaveNodeList(const std::string& path, const std::vector<int32_t>& ids);

    krNetScene& GetScene() const { return *scene; }

    // Modified while the nodes differ from what they were when the mission was
    // last opened, started or saved, whatever changed them (settings, tool
    // windows, the game's live edits, moves, links, pastes, deletes), or while
    // marked so.
    bool IsModified() const override;
    // Unmarking makes the nodes as they are now the unmodified mission.
    void SetModifiedFlag(bool modified = true) override;

    std::unique_ptr<krNetScene> scene;
    krEditMission* root = nullptr;
    // The roots after the first of the file read (all of them when its first was
    // no mission start): saved after the root while their nodes are in the scene.
    std::vector<int32_t> furtherRoots;
    // The file this document was opened from when the reader refused it; empty otherwise.
    std::string unreadPath;
    // Not owned: the nodes belong to the scene through their triggers.
    std::vector<krEditNode*> nodes;

private:
    // A root with its constructor's values at (100, 100), in the scene and the list.
    void MakeFreshRoot();
    // The path names the file the reader refused (unreadPath), however it is spelt.
    bool IsUnreadFile(const std::string& path) const;
    // Every node's record, in the order of the list.
    std::vector<uint8_t> NodeBytes() const;

    std::vector<uint8_t> unmodifiedBytes_;
};
