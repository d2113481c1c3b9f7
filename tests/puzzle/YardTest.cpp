/*
 * Puts a yard of three wagons into a situation by a list of commands, gives it one more and
 * compares everything that can be observed with an expected scene. A command has two halves: obey
 * accepts or refuses it and starts the movement, and finish ends the movement and reports what the
 * arrival did. While one is under way the yard refuses others, so carryOut calls finish after each
 * command, and tests of the moment in between call obey alone. Scene gathers the observable state
 * for comparison and printing, while describe() is used to show that nothing at all changed. Each
 * case starts from a new yard.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "puzzle/CraneCommand.h"
#include "puzzle/Wagon.h"
#include "puzzle/Yard.h"
#include "support/WagonNumbers.h"

// The yard's rules, command by command: which commands the crane takes in
// which situation, and what each does to the tracks and the crane.
namespace kelvo {
namespace {

using Order = std::vector<int>;
using Commands = std::vector<CraneCommand>;
using Station = Yard::Station;
using Arrival = Yard::Arrival;

// Short names keep the command sequences in the tables below readable on one line.
constexpr CraneCommand A = CraneCommand::RollIn;
constexpr CraneCommand D = CraneCommand::RollOut;
constexpr CraneCommand Up = CraneCommand::Raise;
constexpr CraneCommand Down = CraneCommand::Lower;
constexpr CraneCommand Left = CraneCommand::ToSiding;
constexpr CraneCommand Right = CraneCommand::ToTrack;
constexpr CraneCommand everyCommand[] = {A, D, Up, Down, Left, Right};

// The held wagon: none, standing under the track station, or on the hook.
enum class Hold { None, Stands, Hangs };
// The crane's own height, kept apart from Hold because a wagon may stand at the track under a
// lowered crane or hang from a raised one.
enum class Height { Raised, Lowered };
constexpr Station track = Station::Track;
constexpr Station siding = Station::Siding;

// What can be seen of a yard between two commands.
struct Scene {
    // Front wagon first, so rolling in takes the first number: 1 2 3 becomes 2 3.
    Order incoming;
    Order siding;  // top first
    Order outgoing;
    // The held wagon's number, or -1 when nothing is held.
    int held;
    Hold hold;
    Height height;
    Station station;
    // Wagons physically on the siding. It equals the length of the siding list during a game, but
    // stays behind when forgetTracks() empties that list, so a scene can have an empty siding and
    // 2 standing.
    int standing;

    // Compares all eight fields. A field added to Scene has to be added here as well, or a
    // difference in it would pass unnoticed.
    bool operator==(const Scene& other) const {
        return incoming == other.incoming && siding == other.siding && outgoing == other.outgoing &&
               held == other.held && hold == other.hold && height == other.height && station == other.station &&
               standing == other.standing;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a scene in a failed
// comparison, so it has to stay in the namespace of Scene.
void PrintTo(const Scene& scene, std::ostream* out) {
    const auto list = [out](const char* name, const Order& numbers) {
        *out << name << " [";
        // The space goes before every number but the first, so three wagons print as [1 2 3] and
        // an empty track as [].
        for (std::size_t i = 0; i < numbers.size(); ++i) *out << (i ? " " : "") << numbers[i];
        *out << "] ";
    };
    list("incoming", scene.incoming);
    list("siding", scene.siding);
    list("outgoing", scene.outgoing);
    // Indexed by the value of Hold, so the texts must keep the order of its enumerators.
    const char* holds[] = {"nothing held", "stands", "hangs"};
    *out << "held " << scene.held << " " << holds[static_cast<int>(scene.hold)] << ", crane "
         << (scene.height == Height::Lowered ? "lowered" : "raised") << " at the "
         << (scene.station == track ? "track" : "siding") << ", " << scene.standing << " standing";
}

Scene sceneOf(const Yard& yard) {
    // Whether the wagon is hooked only matters once one is held, so the holding test comes first
    // and the two flags become three states.
    const Hold hold = !yard.isHolding() ? Hold::None : yard.isHooked() ? Hold::Hangs : Hold::Stands;
    return {test::wagonNumbers(yard.incoming()),
            test::wagonNumbers(yard.siding()),
            test::wagonNumbers(yard.outgoing()),
            yard.heldWagon().number(),
            hold,
            yard.isLowered() ? Height::Lowered : Height::Raised,
            yard.station(),
            yard.standingOnSiding()};
}

// Three wagons on the incoming track, the crane raised over the track.
Yard startingYard() {
    Yard yard;
    for (int n = 1; n <= 3; ++n) {
        // Names run one behind the numbers: wagon 1 is called wagon0 and wagon 3 is called wagon2.
        yard.addWagon(Wagon(n, "wagon" + std::to_string(n - 1)));
    }
    return yard;
}

// Each command accepted, during a game or after it, and carried out to its end.
void carryOut(Yard& yard, const Commands& commands, bool inGame = true) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // A refusal here means the situation itself is written wrongly. The assertion leaves only
        // this helper, so the calling test goes on with the yard as far as it got; the message
        // counts commands from 1.
        ASSERT_TRUE(yard.obey(commands[i], inGame)) << "command " << i + 1 << " of the situation";
        // Without this the next command would be refused, because the yard takes none while
        // another is under way.
        yard.finish();
    }
}

// ---------------------------------------------------------------------------

struct Rule {
    // Names the row in the trace of a failure.
    const char* what;
    // Carried out as moves of a running game, whatever inGame says; that flag applies only to the
    // command under test.
    Commands before;
    bool inGame;
    CraneCommand command;
    bool accepted;
    Arrival arrival;  // what the command's end did
    // The scene once the command has ended, or the unchanged situation if it was refused.
    Scene after;
};

// A row reads: situation, whether a game is on, command, whether it is taken, what its end did,
// scene afterwards. For the hanging wagon over another, the first five commands put wagon 1 on the
// siding, the next six bring wagon 2 over it on the hook, and the tested Down sets it on top:
// siding 2 1, nothing held, 2 standing. Refused rows expect Arrival::Nothing, since finish then
// has no movement to end.
const Rule rules[] = {
    // A: the front wagon rolls in under the track station.
    {"A at the start", {}, true, A, true, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Raised, track, 0}},
    {"A while a wagon is held", {A}, true, A, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Raised, track, 0}},
    {"A with the crane down at the track", {Down}, true, A, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Lowered, track, 0}},
    {"A with the crane down at the siding", {Left, Down}, true, A, true, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Lowered, siding, 0}},
    {"A with the incoming track empty", {A, D, A, D, A, D}, true, A, false, Arrival::Nothing,
     {{}, {}, {1, 2, 3}, -1, Hold::None, Height::Raised, track, 0}},
    {"A after the game", {}, false, A, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    // D: the standing wagon rolls out to the outgoing train.
    {"D with a standing wagon", {A}, true, D, true, Arrival::Delivered,
     {{2, 3}, {}, {1}, -1, Hold::None, Height::Raised, track, 0}},
    {"D with the crane gone to the siding", {A, Left}, true, D, true, Arrival::Delivered,
     {{2, 3}, {}, {1}, -1, Hold::None, Height::Raised, siding, 0}},
    {"D with nothing held", {}, true, D, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    {"D with the wagon hooked at the track", {A, Down}, true, D, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Lowered, track, 0}},
    {"D with the wagon hanging on the raised crane", {A, Down, Up}, true, D, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Raised, track, 0}},
    {"D with the wagon hanging at the siding", {A, Down, Up, Left}, true, D, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Raised, siding, 0}},
    {"D with the crane down over the wagon set down again", {A, Down, Down}, true, D, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Lowered, track, 0}},
    {"D after the game", {A}, false, D, false, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Raised, track, 0}},
    // Up: taken at any height, in a game or after it.
    {"Up when already raised", {}, true, Up, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    {"Up with the wagon on the hook", {A, Down}, true, Up, true, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Raised, track, 0}},
    {"Up after the game", {Down}, false, Up, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    // Down: the track station hooks and sets down; the siding is a stack.
    {"Down at the track with nothing held", {}, true, Down, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Lowered, track, 0}},
    {"Down onto the standing wagon", {A}, true, Down, true, Arrival::Hooked,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Lowered, track, 0}},
    {"Down again once it is hooked", {A, Down}, true, Down, true, Arrival::Unhooked,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Lowered, track, 0}},
    {"Down with a hanging wagon over the empty siding", {A, Down, Up, Left}, true, Down, true, Arrival::Unhooked,
     {{2, 3}, {1}, {}, -1, Hold::None, Height::Lowered, siding, 1}},
    {"Down with a hanging wagon over another", {A, Down, Up, Left, Down, Up, Right, A, Down, Up, Left}, true, Down,
     true, Arrival::Unhooked, {{3}, {2, 1}, {}, -1, Hold::None, Height::Lowered, siding, 2}},
    {"Down with the empty crane over two wagons", {A, Down, Up, Left, Down, Up, Right, A, Down, Up, Left, Down, Up},
     true, Down, true, Arrival::Hooked, {{3}, {1}, {}, 2, Hold::Hangs, Height::Lowered, siding, 1}},
    {"Down with the empty crane over the empty siding", {Left}, true, Down, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Lowered, siding, 0}},
    {"Down at the siding while the held wagon stands at the track", {A, Left}, true, Down, true, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Stands, Height::Lowered, siding, 0}},
    {"Down after the game onto the standing wagon", {A}, false, Down, true, Arrival::Hooked,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Lowered, track, 0}},
    {"Down after the game with a hanging wagon over the siding", {A, Down, Up, Left}, false, Down, true,
     Arrival::Unhooked, {{2, 3}, {1}, {}, -1, Hold::None, Height::Lowered, siding, 1}},
    // Left and Right: only raised, and only to the other station.
    {"Left at the track", {}, true, Left, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, siding, 0}},
    {"Left while lowered", {Down}, true, Left, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Lowered, track, 0}},
    {"Left at the siding", {Left}, true, Left, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, siding, 0}},
    {"Left after the game, a wagon on the hook", {A, Down, Up}, false, Left, true, Arrival::Nothing,
     {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Raised, siding, 0}},
    {"Right at the siding", {Left}, true, Right, true, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    {"Right at the track", {}, true, Right, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, track, 0}},
    {"Right while lowered at the siding", {Left, Down}, true, Right, false, Arrival::Nothing,
     {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Lowered, siding, 0}},
};

TEST(YardTest, EachCommandIsTakenOrRefusedAsTheSituationAllowsAndDoesWhatItSays) {
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        Yard yard = startingYard();
        carryOut(yard, rule.before);
        // The description is taken before the command so that a refusal can be checked against
        // more than a scene shows, such as a command under way.
        const std::string before = yard.describe();

        // An unexpected answer ends the whole test here, as the scene expected below would make no
        // sense; the later rows are then not tried.
        ASSERT_EQ(yard.obey(rule.command, rule.inGame), rule.accepted);
        if (!rule.accepted) {
            EXPECT_EQ(yard.describe(), before) << "a refused command changes nothing";
            EXPECT_FALSE(yard.underWay().has_value());
        } else {
            // An empty optional is unequal to any command, so this also checks that something is
            // under way.
            EXPECT_EQ(yard.underWay(), rule.command);
        }
        // Called for refused commands too, where it has to report Nothing and leave the scene
        // alone.
        EXPECT_EQ(yard.finish(), rule.arrival);
        EXPECT_FALSE(yard.underWay().has_value());
        EXPECT_EQ(sceneOf(yard), rule.after);
    }
}

// The crane turns and takes the wagon as the command is taken; hooking,
// setting down and delivering wait for the movement to end.
TEST(YardTest, SomeCommandsActAtOnceAndOthersWhenTheirMovementEnds) {
    struct Timing {
        const char* what;
        Commands before;
        CraneCommand command;
        // The scene between obey and finish. After A, a Down shows the crane lowered with wagon 1
        // still standing; the table of rules has the same command ending with the wagon on the
        // hook.
        Scene atOnce;
    };
    const Timing timings[] = {
        {"Left turns the crane to the siding", {}, Left,
         {{1, 2, 3}, {}, {}, -1, Hold::None, Height::Raised, siding, 0}},
        {"A takes the front wagon", {}, A, {{2, 3}, {}, {}, 1, Hold::Stands, Height::Raised, track, 0}},
        {"Down is lowered before it hooks", {A}, Down, {{2, 3}, {}, {}, 1, Hold::Stands, Height::Lowered, track, 0}},
        {"Down at the siding sets the wagon down at its end", {A, Down, Up, Left}, Down,
         {{2, 3}, {}, {}, 1, Hold::Hangs, Height::Lowered, siding, 0}},
        {"D holds the wagon until it reaches the train", {A}, D,
         {{2, 3}, {}, {}, 1, Hold::Stands, Height::Raised, track, 0}},
    };
    for (const Timing& timing : timings) {
        SCOPED_TRACE(timing.what);
        Yard yard = startingYard();
        carryOut(yard, timing.before);
        // There is deliberately no finish after this, since ending the movement would hide which
        // effects came at once.
        ASSERT_TRUE(yard.obey(timing.command, true));
        EXPECT_EQ(sceneOf(yard), timing.atOnce);
    }
}

// A held key repeats its command; the crane takes the next one only once
// the last has ended.
TEST(YardTest, NoCommandIsTakenWhileAnotherIsUnderWay) {
    // These four are the commands a starting yard accepts; D has no wagon to send out there and
    // Right is already at the track. With six followers each, that makes 24 pairs, including a
    // command followed by itself.
    for (CraneCommand first : {A, Up, Down, Left}) {
        for (CraneCommand next : everyCommand) {
            SCOPED_TRACE("command " + std::to_string(static_cast<int>(first)) + ", then " +
                         std::to_string(static_cast<int>(next)));
            Yard yard = startingYard();
            ASSERT_TRUE(yard.obey(first, true));
            // Taken after the first command has begun, so it holds that command's immediate
            // effects and the refused one must add nothing to it.
            const std::string underWay = yard.describe();
            EXPECT_FALSE(yard.obey(next, true));
            EXPECT_EQ(yard.describe(), underWay);
            yard.finish();
            EXPECT_FALSE(yard.underWay().has_value());
            // The first finish used up the movement, so a second one must not repeat its effect.
            EXPECT_EQ(yard.finish(), Arrival::Nothing) << "nothing is left to end";
        }
    }
}

// A finished game's wagons stand on where the crane set them, so it stops
// above them; the puzzle no longer counts them, so the crane cannot take
// them. The wagon it still holds it may set on top and take back.
TEST(YardTest, AFinishedGamesSidingStillStandsButGivesBackOnlyWhatIsSetOnItAfterwards) {
    // Leaves wagon 2 on top of wagon 1 on the siding, with the empty crane lowered over them.
    const Commands twoOnTheSiding = {A, Down, Up, Left, Down, Up, Right, A, Down, Up, Left, Down};
    {
        SCOPED_TRACE("the crane empty at the end");
        Yard yard = startingYard();
        carryOut(yard, twoOnTheSiding);
        // Empties all three track lists, wagon 3 on the incoming track included, but leaves the
        // crane and the count of standing wagons as they are.
        yard.forgetTracks();
        EXPECT_EQ(sceneOf(yard), (Scene{{}, {}, {}, -1, Hold::None, Height::Lowered, siding, 2}));
        // During a game the same Up and Down would hook wagon 2. Here the siding list is empty, so
        // the crane comes down and takes nothing, and 2 stay standing.
        carryOut(yard, {Up, Down}, false);
        EXPECT_EQ(sceneOf(yard), (Scene{{}, {}, {}, -1, Hold::None, Height::Lowered, siding, 2}));
    }
    {
        SCOPED_TRACE("a wagon on the hook at the end");
        Yard yard = startingYard();
        // The same moves without the last Down, so wagon 2 is still on the hook above wagon 1.
        carryOut(yard, {A, Down, Up, Left, Down, Up, Right, A, Down, Up, Left});
        yard.forgetTracks();
        EXPECT_EQ(sceneOf(yard), (Scene{{}, {}, {}, 2, Hold::Hangs, Height::Raised, siding, 1}));
        // Setting wagon 2 down makes it the only entry in the siding list, while the count rises
        // to 2 because wagon 1 still stands beneath it.
        carryOut(yard, {Down}, false);
        EXPECT_EQ(sceneOf(yard), (Scene{{}, {2}, {}, -1, Hold::None, Height::Lowered, siding, 2}));
        // Wagon 2 is listed again, so it can be hooked; the count falls back to 1, the forgotten
        // wagon.
        carryOut(yard, {Up, Down}, false);
        EXPECT_EQ(sceneOf(yard), (Scene{{}, {}, {}, 2, Hold::Hangs, Height::Lowered, siding, 1}));
    }
}

TEST(YardTest, SettingTheSceneBackPutsTheCraneAtItsStartAndKeepsTheTracks) {
    Yard yard = startingYard();
    carryOut(yard, {A, Down, Up, Left, Down, Up, Right, A, Down, Up, Left});
    // Starts the lowering without ending it: wagon 2 has not yet been set down when the scene is
    // set back.
    ASSERT_TRUE(yard.obey(Down, true));

    yard.setBack();
    EXPECT_FALSE(yard.underWay().has_value());
    // Wagon 2 stays held but goes from the hook to standing under the track station. Wagon 1 on
    // the siding and wagon 3 on the incoming track are untouched.
    EXPECT_EQ(sceneOf(yard), (Scene{{3}, {1}, {}, 2, Hold::Stands, Height::Raised, track, 0}));
    EXPECT_EQ(yard.finish(), Arrival::Nothing) << "the lowering under way was dropped";
    // Left is accepted only from a raised crane at the track with no command under way, so it
    // confirms all three at once.
    EXPECT_TRUE(yard.obey(Left, true)) << "a raised crane at the track";
}

TEST(YardTest, AnEmptiedCraneHoldsNothingOnItsHookEither) {
    Yard yard = startingYard();
    carryOut(yard, {A, Down});
    yard.emptyCrane();
    // Wagon 1 is gone from the crane and is not returned to any track; the crane's height and
    // station stay as they were.
    EXPECT_EQ(sceneOf(yard), (Scene{{2, 3}, {}, {}, -1, Hold::None, Height::Lowered, track, 0}));
    carryOut(yard, {Up, Left});
    ASSERT_TRUE(yard.obey(Down, true));
    // A hook still marked as occupied would set something down here and report Unhooked instead.
    EXPECT_EQ(yard.finish(), Arrival::Nothing) << "the empty crane finds the siding empty";
}

// Show why's search tells the yards it reached apart by their descriptions.
TEST(YardTest, YardsThatDifferInAnythingReadDifferently) {
    // Fourteen situations, no two alike in every part of the scene. Some differ in a single part,
    // such as Left from the start in the station, or A Down from A Down Up in the height.
    const std::vector<Commands> situations = {
        {},
        {Left},
        {Down},
        {Left, Down},
        {A},
        {A, Left},
        {A, Down},
        {A, Down, Up},
        {A, Down, Down},
        {A, Down, Up, Left},
        {A, Down, Up, Left, Down},
        {A, Down, Up, Left, Down, Up, Down},
        {A, D},
        {A, D, A},
    };
    // A set keeps equal texts once, so two situations that read the same make it smaller than
    // expected.
    std::set<std::string> descriptions;
    for (const Commands& situation : situations) {
        Yard yard = startingYard();
        carryOut(yard, situation);
        // A copied yard must read the same, so the description may depend only on the yard's state
        // and not on which object holds it.
        const Yard copy = yard;
        EXPECT_EQ(copy.describe(), yard.describe());
        descriptions.insert(yard.describe());
    }
    // Only a command under way, or only the wagons standing, set these apart.
    Yard lowering = startingYard();
    // With no finish, this yard matches the situation Down in its scene and differs only by the
    // command still under way.
    ASSERT_TRUE(lowering.obey(Down, true));
    descriptions.insert(lowering.describe());
    // Once their tracks are forgotten, both yards have empty lists and an empty crane lowered at
    // the siding; only the count, 0 against 1, separates them.
    for (const Commands& situation : {Commands{Left, Down}, Commands{A, Down, Up, Left, Down}}) {
        Yard finished = startingYard();
        carryOut(finished, situation);
        finished.forgetTracks();
        descriptions.insert(finished.describe());
    }
    // The lowering yard and the two finished ones add three texts to the fourteen, so 17 are
    // expected and any clash gives fewer.
    EXPECT_EQ(descriptions.size(), situations.size() + 3);
}

}  // namespace
}  // namespace kelvo
