#pragma once
// The kind registry's factories lent to one mission read: each registered
// with the reader under its kind's runtime class id and making its nodes for
// the document, until this goes; then they belong to no document again.
#include <vector>

class CRelationalEditorDoc;
class krEditNodeFactory;
class krSerializeLoad;

class krEditorReadFactories
{
public:
    krEditorReadFactories(krSerializeLoad& reader, CRelationalEditorDoc& document);
    ~krEditorReadFactories();
    krEditorReadFactories(const krEditorReadFactories&) = delete;
    krEditorReadFactories& operator=(const krEditorReadFactories&) = delete;

private:
    std::vector<krEditNodeFactory*> factories_;
};
