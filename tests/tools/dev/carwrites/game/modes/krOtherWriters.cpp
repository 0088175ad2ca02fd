// Writes of the helicopter, the context and the layer from outside their
// owners, and reads and calls that are no breach.
void Planted(krChopper* chopper, krGameContext& context, krGameLayer* layer)
{
    chopper->health -= 1.0f;
    chopper->Heal(chopper->health);
    context.lapCount = 2;
    layer->TimeMultiplier = context.lapCount > 1 ? 0.5f : 1.0f;
    const bool paused = layer->Paused == true;
    (void)paused;
}
