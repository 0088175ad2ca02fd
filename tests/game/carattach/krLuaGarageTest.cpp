/*
 * Checks krLuaGarage both through its C++ members and through the script type that GarageTest
 * registers. The tests cover choosing a skin from a script number, hiding boost nodes and lifting
 * the car by its wheels, and the camera targets, easing and orbit. They also cover held-key
 * nudges, linking to trigger targets by name, argument checks, refused paths, the lifetimes of the
 * character and animation, and drawing at the forwarding target. The helpers at the top read the
 * chosen skin, compare with a tolerance and build update messages.
 */
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krMeshData.h"
#include "engine/mesh/krSkeleton.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/game/carattach/krGarageTestRig.h"

#include <cmath>

namespace
{

// Three skins, so indices 0, 1 and 2 choose _A, _B and _C.
const std::string kThreeSkins =
    "<Car><Skin TextureAdd=\"_A\"/><Skin TextureAdd=\"_B\"/><Skin TextureAdd=\"_C\"/></Car>";

// The texture addition the car model was loaded with.
std::u16string ChosenSkin(const krLuaGarage& garage)
{
    // The model's name is the chassis path followed by the chosen texture addition, so
    // "...Chassis1.KRM_C" gives "_C". This assumes the car is named "Car".
    const std::u16string_view name = garage.carModel->GetData()->name.View();
    const std::u16string_view path = u"Vehicles\\Car\\Chassis1.KRM";
    return std::u16string(name.substr(path.size()));
}

void ExpectNear(const krVertex& v, float x, float y, float z, const char* what = "")
{
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

bool SameMatrix(const krMatrix34& a, const krMatrix34& b)
{
    // Each of the twelve entries of the 3×4 matrices must lie within 1e-5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-5f) return false;
    return true;
}

krUpdateData Step(float seconds)
{
    // An update that carries only its step time.
    krUpdateData step{};
    step.stepTime = seconds;
    return step;
}

TEST_F(GarageTest, SkinNumbersAreCutTowardZeroThenTakenModuloTheListFromItsEnd)
{
    PutCar(u"Car", kThreeSkins);
    host.RunUtf8(0, "g = Garage('None')");
    const struct
    {
        const char* number;
        const char16_t* skin;
    } cases[] = {{"-1", u"_C"},      {"3", u"_A"},       {"7", u"_B"},        {"2.9", u"_C"},
                 {"-0.5", u"_A"},    {"0/0", u"_A"},     {"1e300", u"_B"},    {"-1e300", u"_B"},
                 {"2147483648", u"_B"}, {"-2147483649", u"_B"}};
    for (const auto& c : cases)
    {
        // The number text is formatted into the chunk, so Lua itself parses it into a value.
        host.Runf(0, "g:LoadCar('Car', %s)", c.number);
        ASSERT_NE(Global("g")->carModel, nullptr) << c.number;
        EXPECT_EQ(ChosenSkin(*Global("g")), c.skin) << c.number;
    }
}

TEST_F(GarageTest, AMissingSkinListKeepsTheListOfTheCarBeforeAndAFirstOneGivesThePlainTextures)
{
    PutCar(u"Car", kThreeSkins);
    PutCar(u"Bare", std::nullopt);
    krLuaGarage garage(game);
    // Bare has no Skins.xml, so its first load gives a one-entry list holding the empty addition,
    // and the plain model name.
    garage.LoadCar(krString(u"Bare"), 5);
    ASSERT_EQ(garage.skins.size(), 1u);
    EXPECT_TRUE(garage.skins[0].IsEmpty());
    EXPECT_TRUE(garage.carModel->GetData()->name.EqualsW(u"Vehicles\\Bare\\Chassis1.KRM"));
    garage.LoadCar(krString(u"Car"), 0);
    // Bare's missing list keeps Car's three skins, so -1 chooses _C.
    garage.LoadCar(krString(u"Bare"), -1);
    EXPECT_TRUE(garage.carModel->GetData()->name.EqualsW(u"Vehicles\\Bare\\Chassis1.KRM_C"));
}

TEST_F(GarageTest, BoostNodesAreHiddenAndTheLastWheelLiftsTheCar)
{
    // Nodes whose names begin with "boost" in any case are hidden; "XBOOST" is not. Wheel nodes
    // lift the car.
    PutCar(u"Car", kThreeSkins,
           {{"BOOST", {}}, {"boost_l", {}}, {"BoostFlame", {}}, {"XBOOST", {}},
            {"Wheel_FL", {0.0f, 0.3f, 0.0f}, {0.3f, 0.5f, 0.3f, 0.0f}},
            {"WHEEL_RR", {0.0f, 0.1f, 0.0f}, {0.3f, 0.35f, 0.3f, 0.0f}}});
    PutCar(u"NoWheels", kThreeSkins, {{"Body", {}}});
    krLuaGarage garage(game);
    garage.LoadCar(krString(u"Car"), 0);
    std::vector<bool> hidden;
    for (const krSubMesh& node : garage.carModel->GetSubMeshes())
        hidden.push_back(node.hidden);
    EXPECT_EQ(hidden, (std::vector<bool>{true, true, true, false, false, false}));
    // The last wheel wins: WHEEL_RR has its centre at y 0.1 and a half height of 0.35, so its
    // bottom is at -0.25 and the car rises by 0.25. Wheel_FL alone would give 0.2.
    ExpectNear(garage.carOffset, 0.0f, 0.25f, 0.0f);
    // The material blocks hang under the car model.
    EXPECT_EQ(garage.carModel->GetMaterialBlocks()[0][0]->GetParent(), garage.carModel.get());
    garage.LoadCar(krString(u"NoWheels"), 0);
    ExpectNear(garage.carOffset, 0.0f, 0.0f, 0.0f);
}

TEST_F(GarageTest, TheCarsSizeSetsTheOrbitTargetsAroundPlayerOne)
{
    Target(u"Player1", {1.0f, 2.0f, 3.0f});
    Target(u"player1", {4.0f, 5.0f, 6.0f});
    Target(u"Player2", {7.0f, 8.0f, 9.0f});
    PutCar(u"Car", kThreeSkins);
    krLuaGarage garage(game);
    // These three are the targets before any car is loaded.
    EXPECT_EQ(garage.radiusTarget, 70.0f) << "before any car the camera stays where it starts";
    EXPECT_EQ(garage.lookAtHeightTarget, 0.0f);
    EXPECT_EQ(garage.cameraHeightTarget, 23.0f);
    garage.LoadCar(krString(u"Car"), 0);
    // The width and height are twice the body's z and y half extents: 2 × 2.25 and 2 × 0.6.
    EXPECT_NEAR(garage.carWidth, 4.5f, 1e-5f);
    EXPECT_NEAR(garage.carHeight, 1.2f, 1e-5f);
    EXPECT_NEAR(garage.radiusTarget, 19.45f, 1e-5f);
    EXPECT_NEAR(garage.lookAtHeightTarget, 1.0f, 1e-5f);
    EXPECT_EQ(garage.cameraHeightTarget, 5.0f);
    // Of the two targets named Player1 in any case, the later one gives the centre; Player2 is
    // ignored.
    ExpectNear(garage.orbitCentre, 4.0f, 5.0f, 6.0f, "the last target of the name");
    garage.lookAtHeight = 40.0f;
    garage.LoadCar(krString(u"Car"), 0);
    EXPECT_EQ(garage.cameraHeightTarget, 10.0f) << "from the current look-at height";
}

TEST_F(GarageTest, TheCameraEasesToItsTargetsAndOrbitsAtTheRotationSpeed)
{
    Target(u"Player1", {10.0f, 0.0f, 0.0f});
    PutCar(u"Car", kThreeSkins);
    krLuaGarage garage(game);
    garage.LoadCar(krString(u"Car"), 0);
    // This update comes before camera control is turned on, so the angle stays at 0, as the check
    // of 2° after the next 2 s step shows.
    garage.Update(Step(1.0f));
    EXPECT_EQ(camera.position.x, 0.0f) << "camera control is off";
    garage.cameraControl = true;

    // A 2 s step takes every value straight to its target, and the angle advances at the default
    // 1° a second.
    garage.Update(Step(2.0f));
    EXPECT_NEAR(garage.orbitRadius, 19.45f, 1e-5f);
    EXPECT_NEAR(garage.lookAtHeight, 1.0f, 1e-5f);
    EXPECT_EQ(garage.cameraHeight, 5.0f);
    EXPECT_NEAR(garage.orbitAngle, 2.0f, 1e-5f);
    const float a = 2.0f * 3.1415927f / 180.0f;
    // The camera stands at the centre plus the radius along the angle, at the camera height plus
    // the look-at height, 5 + 1 = 6.
    ExpectNear(camera.position, 10.0f + std::cos(a) * 19.45f, 6.0f, std::sin(a) * 19.45f);
    EXPECT_EQ(camera.fov, krLuaGarage::kCameraFov);
    const krVertex away = camera.position - garage.lookAt;
    // The view direction is the unit vector from the look-at point to the camera.
    ExpectNear(garage.viewDirection, away.x / away.Length(), away.y / away.Length(), away.z / away.Length());

    garage.orbitRadius = 30.0f;
    garage.Update(Step(-1.0f));
    EXPECT_EQ(garage.orbitRadius, 30.0f) << "a negative step does not ease";
    EXPECT_NEAR(garage.orbitAngle, 1.0f, 1e-5f);
    garage.Update(Step(0.5f));
    // Easing moves a value by the step's fraction of the gap: 30 + 0.5 × (19.45 − 30) = 24.725.
    EXPECT_NEAR(garage.orbitRadius, 24.725f, 1e-4f);

    // A quarter turn in 90 s, or in 9 s at ten degrees a second.
    for (const auto& [speed, seconds] : {std::pair{"", 90}, std::pair{"10", 9}})
    {
        krVariables.Set(krString(u"GarageCamRotateSpeed"), krString::FromUtf8(speed));
        garage.orbitAngle = 0.0f;
        for (int i = 0; i < seconds; ++i)
            garage.Update(Step(1.0f));
        EXPECT_NEAR(garage.orbitAngle, 90.0f, 1e-3f) << speed;
        // At 90° the cosine is 0 and the sine is 1, so the camera stands at (10, 6, 19.45).
        ExpectNear(camera.position, 10.0f, 6.0f, 19.45f, speed);
    }
}

TEST_F(GarageTest, TheOrbitAngleStaysWithinATurnSoItsStepIsNeverLost)
{
    krLuaGarage garage(game);
    garage.cameraControl = true;
    garage.orbitAngle = 359.5f;
    garage.Update(Step(1.0f));
    // 359.5 + 1 wraps to 0.5, and below 0.25 − 1 wraps up to 359.25.
    EXPECT_NEAR(garage.orbitAngle, 0.5f, 1e-4f);
    garage.orbitAngle = 0.25f;
    garage.Update(Step(-1.0f));
    EXPECT_NEAR(garage.orbitAngle, 359.25f, 1e-4f);
    // Speeds that are not finite or are huge must still leave the angle in [0, 360) and the camera
    // position finite.
    for (const char16_t* speed : {u"nan", u"inf", u"1e30", u"-1e30"})
    {
        krVariables.Set(krString(u"GarageCamRotateSpeed"), krString(speed));
        garage.Update(Step(1.0f));
        EXPECT_TRUE(garage.orbitAngle >= 0.0f && garage.orbitAngle < 360.0f) << krString(speed).ToUtf8();
        EXPECT_TRUE(std::isfinite(camera.position.x)) << krString(speed).ToUtf8();
    }
}

TEST_F(GarageTest, HeldKeysMoveOneOrbitValueAndTheEasingBringsItBack)
{
    krLuaGarage garage(game);
    garage.cameraControl = true;
    const struct
    {
        std::vector<const char16_t*> held;
        float radius, cameraHeight, lookAtHeight;
    } cases[] = {
        {{u"KRK_LSHIFT", u"KRK_UP", u"KRK_DOWN"}, 69.0f, 23.0f, 0.0f},
        {{u"KRK_LSHIFT", u"KRK_DOWN"}, 71.0f, 23.0f, 0.0f},
        {{u"KRK_LSHIFT", u"KRK_LCONTROL", u"KRK_PAGEUP"}, 70.0f, 23.0f, 0.0f},
        {{u"KRK_LCONTROL", u"KRK_LALT", u"KRK_PAGEUP"}, 70.0f, 22.0f, 0.0f},
        {{u"KRK_LCONTROL", u"KRK_PAGEDOWN"}, 70.0f, 24.0f, 0.0f},
        {{u"KRK_LALT", u"KRK_PAGEUP"}, 70.0f, 23.0f, -1.0f},
        {{u"KRK_LALT", u"KRK_PAGEDOWN"}, 70.0f, 23.0f, 1.0f},
        {{u"KRK_PAGEUP", u"KRK_UP"}, 70.0f, 23.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        for (const char16_t* key : c.held)
            keys.Hold(key);
        // A zero-length step does no easing, so the nudge of 1 shows by itself.
        garage.Update(Step(0.0f));
        EXPECT_EQ(garage.orbitRadius, c.radius) << krString(c.held.back()).ToUtf8();
        EXPECT_EQ(garage.cameraHeight, c.cameraHeight) << krString(c.held.back()).ToUtf8();
        EXPECT_EQ(garage.lookAtHeight, c.lookAtHeight) << krString(c.held.back()).ToUtf8();
        keys.values.clear();
        // With the keys released, a 1 s step eases everything fully back to 70, 23 and 0.
        garage.Update(Step(1.0f));
        EXPECT_EQ(garage.orbitRadius, 70.0f);
        EXPECT_EQ(garage.cameraHeight, 23.0f);
        EXPECT_EQ(garage.lookAtHeight, 0.0f);
    }
}

TEST_F(GarageTest, ACameraOnItsLookAtPointFacesDownMinusZ)
{
    krLuaGarage garage(game);
    garage.cameraControl = true;
    // A radius and camera height of 0, with no targets, put the camera on its own look-at point.
    garage.orbitRadius = garage.radiusTarget = 0.0f;
    garage.cameraHeight = garage.cameraHeightTarget = 0.0f;
    garage.Update(Step(1.0f));
    // With no direction between the camera and the look-at point, the view falls back to -z.
    ExpectNear(garage.viewDirection, 0.0f, 0.0f, -1.0f);
    krQuaternion q;
    q.FromMatrix(OrientationFromDirectionUp({0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}));
    // The camera's orientation is the conjugate of the one built for the -z direction with y up:
    // x, y and z are negated and w is kept.
    EXPECT_NEAR(camera.orientation.x, -q.x, 1e-6f);
    EXPECT_NEAR(camera.orientation.y, -q.y, 1e-6f);
    EXPECT_NEAR(camera.orientation.z, -q.z, 1e-6f);
    EXPECT_NEAR(camera.orientation.w, q.w, 1e-6f);

    game.camera = nullptr;
    garage.orbitRadius = 5.0f;
    garage.Update(Step(1.0f));
    // Without a player camera, Update leaves the radius where it was instead of easing it to 70.
    EXPECT_EQ(garage.orbitRadius, 5.0f) << "no player camera: no orbit";
}

TEST_F(GarageTest, TheGarageMadeLastForANameTakesEveryTargetOfIt)
{
    krTriggerTarget* first = Target(u"Garage");
    krTriggerTarget* second = Target(u"GARAGE");
    krTriggerTarget* other = Target(u"Shop");
    // a and b both name the garage targets in a different case, so b, made later, takes both of
    // them; c matches no target.
    host.RunUtf8(0, "a = Garage('garage') b = Garage('Garage') c = Garage('Nowhere')");
    krLuaGarage* b = Global("b");
    EXPECT_EQ(first->attachedObject, b->GetHandle());
    EXPECT_EQ(second->attachedObject, b->GetHandle());
    EXPECT_EQ(other->attachedObject, 0u);
    // The linked target is the last target that matches.
    EXPECT_EQ(b->linkedTarget, second->GetEntityId());
    EXPECT_EQ(Global("c")->linkedTarget, 0);

    // a lets go of nothing that b holds; b lets go of both its targets.
    host.RunUtf8(0, "a = nil collectgarbage('collect')");
    // Collecting a leaves b's hold on first in place.
    EXPECT_EQ(first->attachedObject, b->GetHandle());
    const krHandle handle = b->GetHandle();
    host.RunUtf8(0, "b = nil collectgarbage('collect')");
    // Collecting b detaches both targets, and its handle no longer resolves.
    EXPECT_EQ(krTargetAttachment::FromHandle(handle), nullptr);
    EXPECT_EQ(first->attachedObject, 0u);
    EXPECT_EQ(second->attachedObject, 0u);
    krUpdateData step = Step(1.0f);
    // The update on the detached target runs with no attachment.
    krSendMessage<krUpdate>(*first, step);
}

TEST_F(GarageTest, AGarageSeesOnlyItsOwnGamesTargetsAndEndsSafelyAfterThem)
{
    krTriggerTarget* own = Target(u"Garage", {1.0f, 0.0f, 0.0f});
    MissionRig otherGame;
    // A target of the same name in another game is never attached.
    auto* other = otherGame.Add<krTriggerTarget>();
    other->EnterGame(&otherGame.game);
    other->name = krString(u"Garage");
    host.RunUtf8(0, "g = Garage('Garage')");
    EXPECT_EQ(own->attachedObject, Global("g")->GetHandle());
    EXPECT_EQ(other->attachedObject, 0u);

    // The game's targets go before the scripts end the garage: it asks its game
    // afresh and finds none, touching nothing that went.
    const krHandle handle = Global("g")->GetHandle();
    // Drops the game's directory and every target in it.
    game.targets.reset();
    krRenderContext pass;
    Global("g")->Render(pass);
    host.RunUtf8(0, "g:VeskCamera() g = nil collectgarbage('collect')");
    EXPECT_EQ(krTargetAttachment::FromHandle(handle), nullptr);
    krUpdateData step = Step(1.0f);
    // The garage has ended, and its former target still takes an update.
    krSendMessage<krUpdate>(*own, step);
}

TEST_F(GarageTest, MethodsCheckEveryArgumentBeforeTheyAct)
{
    PutCar(u"Car", kThreeSkins);
    ConsoleCapture console;
    // This chunk stops at the bare Garage(), so only g is made.
    host.RunUtf8(0, "g = Garage('None') Garage() g.LoadCar(5, 'Car', 1) g:LoadCar('Car') g:LoadCar({}, 1) "
                    "g:LoadCharacter() g:LoadAnimation({}) g.VeskCamera({})");
    EXPECT_EQ(Global("g")->carModel, nullptr);
    EXPECT_EQ(Global("g")->cameraControl, false);
    host.RunUtf8(0, "Garage()");
    host.RunUtf8(0, "g.LoadCar(5, 'Car', 1)");
    host.RunUtf8(0, "g:LoadCar('Car')");
    host.RunUtf8(0, "g:LoadCar({}, 1)");
    host.RunUtf8(0, "g.VeskCamera({})");
    // Six error lines: the first chunk, then the five single calls. The two dot calls pass 5 or a
    // table as self, which gives the two "ruvex.Garage expected" lines.
    EXPECT_EQ(console.Count(u"^6"), 6);
    EXPECT_EQ(console.Count(u"ruvex.Garage expected"), 2);
    host.RunUtf8(0, "g:VeskCamera() g:LoadCar('Car', 1)");
    EXPECT_TRUE(Global("g")->cameraControl);
    EXPECT_NE(Global("g")->carModel, nullptr);
    host.RunUtf8(0, "g:NoVeskCamera() g:UnloadCar()");
    EXPECT_FALSE(Global("g")->cameraControl);
    EXPECT_EQ(Global("g")->carModel, nullptr);
    // A script that runs the finaliser itself leaves a value that only errors.
    host.RunUtf8(0, "g:__gc() g:__gc()");
    host.RunUtf8(0, "g:LoadCar('Car', 1)");
    EXPECT_EQ(console.Count(u"has been collected"), 1);
}

TEST_F(GarageTest, NamesFromScriptsStayInsideTheDataFolders)
{
    ConsoleCapture console;
    krLuaGarage garage(game);
    // A climb out of the data folder and an absolute path are each refused with one line, and
    // nothing is loaded.
    garage.LoadCar(krString(u"..\\..\\Secret"), 0);
    garage.LoadCharacter(krString(u"/etc"));
    garage.LoadAnimation(krString(u"..\\Walk"));
    EXPECT_EQ(garage.carModel, nullptr);
    EXPECT_EQ(garage.character, nullptr);
    EXPECT_EQ(garage.animation, nullptr);
    EXPECT_EQ(console.Count(u"outside the data folders"), 3);
}

TEST_F(GarageTest, AnAnimationPlaysOnlyOnTheCharacterItWasLoadedForAndLeavesItBeforeItEnds)
{
    PutCharacter(u"Driver", 0.25f);
    krLuaGarage garage(game);
    // Loaded while no character exists, so it plays on nothing.
    garage.LoadAnimation(krString(u"Driver\\Walk"));
    ASSERT_NE(garage.animation, nullptr);
    garage.LoadCharacter(krString(u"Driver"));
    ASSERT_NE(garage.character, nullptr);
    // A character loaded later does not pick up the animation already loaded.
    EXPECT_TRUE(garage.character->GetInstances().empty()) << "a later character does not play it";

    garage.LoadAnimation(krString(u"Driver\\Walk"));
    ASSERT_EQ(garage.character->GetInstances().size(), 1u);
    EXPECT_EQ(garage.character->GetInstances()[0]->animation, garage.animation.get());
    garage.LoadAnimation(krString(u"Driver\\Walk"));
    // Reloading the animation replaces its instance on the character rather than adding a second
    // one.
    ASSERT_EQ(garage.character->GetInstances().size(), 1u) << "the previous one left the character";
    garage.Update(Step(0.1f));
    garage.UnloadAnimation();
    EXPECT_TRUE(garage.character->GetInstances().empty());
    garage.Update(Step(0.1f));
    garage.UnloadCharacter();
    EXPECT_EQ(garage.character, nullptr);

    // At shutdown every garage the scripts hold lets go of what the video
    // device draws.
    PutCar(u"Car", kThreeSkins);
    host.RunUtf8(0, "shown = Garage('Garage') shown:LoadCar('Car', 0) shown:LoadCharacter('Driver') "
                    "shown:LoadAnimation('Driver\\\\Walk')");
    krLuaGarage& shown = *Global("shown");
    ASSERT_NE(shown.animation, nullptr);
    // Clears the car, character and animation of every garage held by a script global.
    ReleaseGarageModels(host.GetState());
    EXPECT_EQ(shown.carModel, nullptr);
    EXPECT_EQ(shown.character, nullptr);
    EXPECT_EQ(shown.animation, nullptr);
}

TEST_F(GarageTest, ItDrawsAtTheForwardingTargetRaisedByItsLiftsAndTheCharacterScaled)
{
    const krQuaternion turn{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    krTriggerTarget* target = Target(u"Garage", {1.0f, 2.0f, 3.0f});
    target->orientation = turn;
    PutCar(u"Car", kThreeSkins, {{"Body", {}}, {"Wheel", {0.0f, 0.1f, 0.0f}, {0.3f, 0.35f, 0.3f, 0.0f}}});
    PutCharacter(u"Driver", 0.25f);
    host.RunUtf8(0, "g = Garage('Garage') g:LoadCar('Car', 0) g:LoadCharacter('Driver')");
    // Clears the recorded calls, so Draws holds only this pass.
    video->passMasks = {2};
    video->calls.clear();

    krRenderContext pass;
    pass.pass = 1;
    krSendMessage<krRender>(*target, pass);
    const std::vector<MeshTestVideo::Call> draws = video->Draws();
    ASSERT_EQ(draws.size(), 3u) << "two car nodes and the character";
    // The target's place: its quarter turn about y, then its position.
    const krMatrix34 place = krMatrix34::FromRotation(turn.ToMatrix(), {1.0f, 2.0f, 3.0f, 0.0f});
    // The car's first node is drawn at the place, raised by the wheel's lift of 0.35 − 0.1 = 0.25.
    EXPECT_TRUE(SameMatrix(draws[0].world, place * Translation(0.0f, 0.25f, 0.0f)));
    const float s = 1.3091233f;
    krMatrix34 scale;
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = s;
    // The body is 1.8 high and its root bone's head stands at 0.25.
    EXPECT_TRUE(SameMatrix(draws[2].world, place * scale * Translation(0.0f, 1.55f, 0.0f)));

    // CharacterScale replaces the default scale of about 1.309 with 2.
    krVariables.Set(krString(u"CharacterScale"), krString(u"2"));
    video->calls.clear();
    krSendMessage<krRender>(*target, pass);
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2.0f;
    ASSERT_EQ(video->Draws().size(), 3u);
    EXPECT_TRUE(SameMatrix(video->Draws()[2].world, place * scale * Translation(0.0f, 1.55f, 0.0f)));

    // Outside a forwarding there is no place to draw at.
    video->calls.clear();
    // Calling Render directly, not through the target's krRender, draws nothing.
    Global("g")->Render(pass);
    EXPECT_TRUE(video->Draws().empty());
}

} // namespace
