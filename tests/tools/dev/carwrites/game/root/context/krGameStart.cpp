// The root writes its context and layer.
void Start(krGameContext& context, krGameLayer* layer)
{
    context.lapCount = 3;
    layer->Paused = false;
}
