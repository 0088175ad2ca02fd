// Game code that reaches the engine's globals: krEngine::Global() in a comment
// is no breach, nor is a text or a member of the same name.
const char* text = "krVariables";

void* Reach(const Scope& scope)
{
    void* video = krEngine::Global().GetVideo();
    void* table = &krVariables;
    return video ? table : scope.scriptHost ? scriptHost : nullptr;
}
