/*
 * Gives the shared factories this document for one read and registers each with the reader; the
 * destructor takes the document away from them again.
 */
#include "editor/shell/krEditorReadFactories.h"

#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "game/missions/krSerializeLoad.h"

krEditorReadFactories::krEditorReadFactories(krSerializeLoad& reader, CRelationalEditorDoc& document)
    : factories_(EditorFactories())
{
    for (krEditNodeFactory* factory : factories_)
    {
        factory->document = &document;
        reader.AddFactory(*factory);
    }
}

krEditorReadFactories::~krEditorReadFactories()
{
    for (krEditNodeFactory* factory : factories_)
        factory->document = nullptr;
}
