#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "draw/ComposedDrawing.h"
#include "draw/IDrawing.h"
#include "play/PlayScreen.h"
#include "play/YardPlaces.h"
#include "puzzle/Puzzle.h"
#include "support/TestContext.h"

namespace kelvo {

// Readable values in test failures.
inline void PrintTo(const Point& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
void PrintTo(PlayAnimation animation, std::ostream* out);

}  // namespace kelvo

namespace kelvo::test {

// The six keys of the play screen.
constexpr int Up = ALLEGRO_KEY_UP;
constexpr int Down = ALLEGRO_KEY_DOWN;
constexpr int Left = ALLEGRO_KEY_LEFT;
constexpr int Right = ALLEGRO_KEY_RIGHT;
constexpr int A = ALLEGRO_KEY_A;
constexpr int D = ALLEGRO_KEY_D;

// Everything about the play screen that a command or a frame can change:
// each drawing on it, the crane's parts, the puzzle and the screen's own
// state. Two captures are compared to prove that something changed nothing.
struct PlayState {
    struct DrawingState {
        Point position;
        int flags;
        bool visible;
    };
    std::map<std::string, DrawingState> drawings;
    const IDrawing* craneFirst = nullptr;
    const IDrawing* craneSecond = nullptr;
    bool holding = false;
    int heldNumber = -1;
    int outgoingSize = 0;
    bool gameOver = false;
    bool won = false;
    PlayAnimation animation = PlayAnimation::Idle;
    int standingOnSiding = 0;
    int cranePosition = 0;
    bool craneLowered = false;
};

// What differs between two captures, one line per difference; empty when
// they are alike.
std::string differences(const PlayState& before, const PlayState& after);

// The play screen as start-up lays it out, with the real pictures of
// "data.dat" and the real layout table, after the reset that showing the
// menu applies, for a train of the given length (the classic's five unless
// said). The context owns the drawings and the screen.
class PlayScene {
public:
    static constexpr int wagonCount = 5;

    explicit PlayScene(int trainLength = wagonCount);

    int trainLength() const { return train.wagonCount(); }
    // Where the train's wagons, plates and marks stand, and their drawings.
    const YardPlaces& places() const { return train; }

    // The reset of the play drawings that showing the menu applies: wagons
    // back in the incoming train, crane images hidden at rest, the crane
    // raised over the track.
    void resetDrawings();
    // What the new-game set-up and the start sequence do to the puzzle, and
    // the plates laid out as the set-up lays them; with an order, the game
    // wants that one.
    void startGame();
    void startGame(const std::vector<std::int32_t>& order);
    // Leaving the play screen for the menu, as Escape or the back button does.
    void leaveToMenu();

    // Sends a key-char event and returns whether the screen consumed it.
    bool press(int keycode);
    bool sendKey(ALLEGRO_EVENT_TYPE type, int keycode);
    // Pointer movement and a button press, as the mouse sends them.
    bool movePointer(int x, int y);
    bool pressButton();

    // One frame, or n of them.
    void step(int frames = 1);
    // Frames until the animation is idle again, counting the frame that
    // ends it. Stops with a failure after `limit` frames.
    int runToIdle(int limit = 2000);
    // Presses each key in turn and lets its animation run to its end.
    void perform(const std::vector<int>& keycodes);
    // Rolls the front incoming wagon in and straight out to the outgoing train.
    void deliverNextWagon();

    // The wagons of the outgoing train, from the locomotive back: the first
    // one delivered stands against the locomotive.
    std::vector<int> trainFromTheLocomotive() const;
    // The wanted order of the game under way, as wagon numbers.
    std::vector<int> wantedOrder();
    // Ends the game with the right answer, through the puzzle alone: the
    // wanted order by the tests' stack plan where it can be formed, else
    // the impossible claim.
    void winGame();
    // Ends the game by letting the clock run out.
    void loseOnTime();

    PlayState capture();

    Puzzle& puzzle() { return context.puzzle; }
    IDrawing* drawing(const std::string& name) const;
    ComposedDrawing* crane() const;
    Point positionOf(const std::string& name) const { return drawing(name)->getPosition(); }
    bool visible(const std::string& name) const { return drawing(name)->isVisible(); }
    // How many requests for the given sound the context has recorded.
    int soundRequests(int id) const;
    int allSoundRequests() const;

    TestContext context;
    PlayScreen* screen = nullptr;

private:
    void addTrain();
    void layPlates();

    const YardPlaces& train;
};

// A window-sized memory picture that is the drawing target while it lives,
// so that draw() can be looked at pixel by pixel.
class Canvas {
public:
    struct Pixel {
        unsigned char r, g, b, a;
        bool operator==(const Pixel& other) const {
            return r == other.r && g == other.g && b == other.b && a == other.a;
        }
        bool operator!=(const Pixel& other) const { return !(*this == other); }
    };
    using Picture = std::vector<Pixel>;

    static constexpr int width = 1200;
    static constexpr int height = 600;

    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // What has been drawn so far, row by row.
    Picture picture() const;
    static const Pixel& at(const Picture& picture, int x, int y) { return picture[y * width + x]; }

private:
    ALLEGRO_BITMAP* bitmap;
    ALLEGRO_BITMAP* previousTarget;
};

// The box around every pixel that differs between two pictures, edges
// included; count 0 when they are alike.
struct ChangedArea {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int count = 0;
};
ChangedArea changedArea(const Canvas::Picture& before, const Canvas::Picture& after);

// The pictures of the game, read from "data.dat" beside the test program.
// Mounts the archive on first use; each call loads a new memory bitmap
// that the caller owns, or gives null where the key names no picture.
ALLEGRO_BITMAP* loadPicture(const std::string& assetKey);

}  // namespace kelvo::test
