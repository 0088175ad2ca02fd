// The "ShowSteer" display: the forces, the behaviours' states, the sensors
// and the obstacle, drawn from the car's position.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/camera/krCamera.h"
#include "game/car/krNewCar.h"

#include <span>

namespace
{

// Indexed by Behaviour slot. Each number in parentheses is the ShowSteer mode that draws that
// behaviour.
constexpr const char16_t* kBehaviourLabels[krSteeringBehaviours::BehaviourCount] = {
    u"Seek (2)",           u"Flee (3)",       u"Pursuit (4)",
    u"Obstacle Avoid (5)", u"Wall Avoid (6)", u"Corner Braking (7)"};

// Draws vectors as lines starting at one origin, which is the car's position here.
class SteerPainter
{
public:
    SteerPainter(krVideo& video, const krVertex& origin) : video_(video), origin_(origin) {}

    void Line(const krVertex& vector, const krColor& colour)
    {
        video_.DrawLine(origin_, origin_ + vector, colour);
    }
    // The two copies of an output, as the display has always drawn them.
    void Pair(const krVertex& vector)
    {
        // The yellow line is drawn after the magenta one on the same span, so it covers it.
        Line(vector, krColor::Magenta);
        Line(vector, krColor::Yellow);
    }

private:
    krVideo& video_;
    krVertex origin_;
};

void DrawText(krEngine& engine, const krString& text, const float at[2], const krColor& colour)
{
    // No text is drawn when the engine has no sprite renderer.
    if (krSpriteRenderer* sprites = engine.GetSpriteRenderer())
        sprites->DrawText(text, engine.GetDefaultFont(), at, colour, GetSpriteAlphaShader());
}

// The eight points round the obstacle: on its x and z axes at r and halfway
// between them at (r/2, r/2), turned by its rotation.
void DrawObstacleOutline(krVideo& video, const krSteeringBehaviours::Obstacle& obstacle)
{
    // With r 10, h is 5, so the diagonal points sit about 7.07 from the centre.
    const float r = obstacle.radius;
    const float h = r * 0.5f;
    const krVertex local[8] = {{r, 0, 0, 0},  {h, 0, h, 0},   {0, 0, r, 0},  {-h, 0, h, 0},
                               {-r, 0, 0, 0}, {-h, 0, -h, 0}, {0, 0, -r, 0}, {h, 0, -h, 0}};
    // Using (i + 1) % 8 joins the last point back to the first, closing the octagon.
    for (int i = 0; i < 8; ++i)
        video.DrawLine(obstacle.position + obstacle.rotation * local[i],
                       obstacle.position + obstacle.rotation * local[(i + 1) % 8], krColor::Green);
}

} // namespace

void krSteeringBehaviours::OnRender(const krRenderContext& render)
{
    // showMode is the value the last Calculate read, so nothing is drawn before the first
    // Calculate.
    if (render.pass != kDisplayPass || !driver || showMode == 0) return;
    const krNewCar* car = GetCar();
    krEngine& engine = driver->Services().GetEngine();
    krVideo* video = engine.GetVideo();
    if (!car || !video) return;
    const krVertex position = car->Body().GetPosition();
    const krMatrix33 rotation = car->Body().GetRotation();
    SteerPainter paint(*video, position);
    switch (showMode)
    {
    case 1:
    {
        // Mode 1 is the overview: the summed force in orange, the velocity in red, and one label
        // per slot, green when on.
        paint.Line(steeringForce, krColor::Orange);
        paint.Line(velocity, krColor::Red);
        if (!render.camera) break;
        float at[2];
        render.camera->ProjectToScreen(at, position);
        for (int32_t slot = 0; slot < BehaviourCount; ++slot)
        {
            // Incremented before drawing, so the first label sits 20 below the projected car.
            at[1] += 20.0f;
            DrawText(engine, krString(kBehaviourLabels[slot]), at, on[slot] ? krColor::Green : krColor::Red);
        }
        break;
    }
    case 2:
    // Pursuit goes through SeekTo, so both modes draw the seek output.
    case 4:
        paint.Line(seekVector, krColor::Magenta);
        paint.Line(seekVectorCopy, krColor::Yellow);
        break;
    case 3:
        // Flee has no output, so only a zero-length pair is drawn.
        paint.Pair(krVertex::Zero);
        break;
    case 5:
    {
        paint.Line(obstacleForce, krColor::Magenta);
        paint.Line(obstacleForceCopy, krColor::Yellow);
        krVertex corners[8];
        int32_t edges[24];
        // Fills 8 corners and 24 indices, 12 edges as index pairs, which the loop steps through
        // two at a time.
        sensorBox.GetCorners(std::span<krVertex, 8>(corners), std::span<int32_t, 24>(edges));
        for (int e = 0; e < 24; e += 2)
            video->DrawLine(corners[edges[e]], corners[edges[e + 1]], krColor::White);
        const Obstacle obstacle = GetObstacle();
        video->DrawLine(position, obstacle.position, krColor::Green);
        DrawObstacleOutline(*video, obstacle);
        if (!render.camera) break;
        float at[2];
        render.camera->ProjectToScreen(at, obstacle.position);
        // The label shows the same closeness value that AvoidObstacle scales by.
        DrawText(engine, krString::Format(u"%.2f", Closeness(obstacle.position, position, rotation)), at,
                 krColor::Green);
        break;
    }
    case 6:
    {
        const krVertex size = car->Settings() ? car->Settings()->ChassisHalfExtents : krVertex::Zero;
        // Same origin as RefreshSensors uses: raised by twice the chassis half height.
        const krVertex origin = position + krVertex{0.0f, 2.0f * size.y, 0.0f, 0.0f};
        for (const Feeler& feeler : feelers)
            video->DrawLine(origin, origin + (rotation * feeler.localDirection).Normalized() * kFeelerLength,
                            feeler.hit ? krColor::Green : krColor::Red);
        paint.Pair(krVertex::Zero);
        break;
    }
    case 7:
        // Corner braking has no output, so only a zero-length line is drawn.
        paint.Line(krVertex::Zero, krColor::Green);
        break;
    default:
        break;
    }
}
