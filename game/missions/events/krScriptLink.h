#pragma once
// Joins another mission file to the running mission. Merge mode (clean old
// script clear): at every pre-cache the node reads the named file into its own
// scene, beside the running mission, and a firing fires that file's roots with
// the instigator received. Replace mode (the default): a firing asks the game
// to end the running mission and load the named file in its place. The node
// never fires its own links; disabled, it does not fire or request, but still
// reads at pre-cache.
//
// Names come from mission files: one with a ".." component or an absolute one
// reads nothing and requests nothing. A node made by a merge read merges
// nothing itself, so a file that links itself is not read without end.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krSerializeFactory;

class krScriptLink : public krTrigger
{
    KR_CLASS(krScriptLink, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krScriptLink>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerPreCache();
    virtual void OnTriggerMessage(int32_t instigator);

    // "Scripts\<name>.krScript".
    krString ScriptPath() const;

    // The roots of the last merge read, in file order. Not saved.
    std::vector<int32_t> linkedRoots;
    // Without folder and extension; a sub-folder part is allowed.
    krString scriptName;
    uint8_t cleanOldScript = 1; // "Clean old script"
    // Set on the nodes a merge read makes. Not saved.
    uint8_t madeByMerge = 0;
    // The kinds the linked file may hold: those of the reader that read the link.
    std::vector<const krSerializeFactory*> factories;

private:
    template <class Fields> void ListFields(Fields& fields);
    bool NameIsSafe() const;
    // The file to merge: in Scripts, else beside the running mission.
    krString MergePath() const;
    void MarkMergedLinks(const std::vector<int32_t>& created) const;
};
