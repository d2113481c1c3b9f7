/*
 * Builds a play screen inside a test context from the start layout's rows and the archive's
 * pictures, then drives it by handing events straight to the screen and calling update once per
 * frame, with no event queue or timer between. The constructor puts the drawings at rest;
 * startGame is a separate step that fills the puzzle and lays the plates, and has to come before a
 * game is played or won. Results are read as state, through capture and differences, or as pixels,
 * through Canvas and changedArea.
 */
#include "support/PlayScene.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <allegro5/allegro_image.h>

#include "app/Layout.h"
#include "assets/AssetCatalogue.h"
#include "assets/DataArchive.h"
#include "screens/IContext.h"
#include "screens/ScreenId.h"
#include "support/AllegroEnvironment.h"
#include "support/Events.h"
#include "support/StackOrder.h"

namespace kelvo::test {

namespace {

// Registering a known name again clears these bits before it sets the new
// flags, as the game's drawing factory does.
constexpr int reRegisterMask = 0x11111111;

void prepareArchive() {
    // The static's initialiser does the work, so it runs once per process. If it throws, the
    // static stays uninitialised and the next call tries again.
    static const bool mounted = [] {
        ensureAllegro();
        mountDataArchive();
        if (!al_init_image_addon()) {
            throw std::runtime_error("the image add-on did not start");
        }
        return true;
    }();
    (void)mounted;
}

bool placedOnPlayScreen(const LayoutRow& row) {
    for (const Placement& placement : row.placements) {
        if (placement.screenId == playScreen) {
            return true;
        }
    }
    return false;
}

// The play screen needs a drawing when start-up places it there, or when it
// is the twin of one placed there: swapping a button or a signal brings the
// twin onto the screen.
bool neededByPlayScreen(const LayoutRow& row, const std::vector<LayoutRow>& rows) {
    if (placedOnPlayScreen(row)) {
        return true;
    }
    // An empty name has no last letter to read; the '\0' stands in for it and fails the test
    // below, so such a row counts only through its own placement.
    const char last = row.name.empty() ? '\0' : row.name.back();
    if (last != 'F' && last != 'N') {
        return false;
    }
    const std::string twin = IContext::twinName(row.name);
    for (const LayoutRow& other : rows) {
        if (other.name == twin && placedOnPlayScreen(other)) {
            return true;
        }
    }
    return false;
}

// Flags outside the mask survive unless they are set anew: a drawing at 0x3 restored with 0x10
// ends at 0x12, because 0x1 is in the mask and 0x2 is not.
void restore(IDrawing* drawing, Point position, int flags, bool visible) {
    drawing->removeFlags(reRegisterMask);
    drawing->addFlags(flags);
    drawing->setPosition(position);
    drawing->setVisible(visible);
}

const char* animationName(PlayAnimation animation) {
    switch (animation) {
        case PlayAnimation::Idle: return "Idle";
        case PlayAnimation::RaiseCrane: return "RaiseCrane";
        case PlayAnimation::LowerCrane: return "LowerCrane";
        case PlayAnimation::CraneToSiding: return "CraneToSiding";
        case PlayAnimation::CraneToTrack: return "CraneToTrack";
        case PlayAnimation::RollOut: return "RollOut";
        case PlayAnimation::RollIn: return "RollIn";
    }
    return "?";
}

}  // namespace

// Each picture is read from the archive once per process; every scene gets
// copies of its own, which its context releases.
ALLEGRO_BITMAP* loadPicture(const std::string& assetKey) {
    static std::map<std::string, ALLEGRO_BITMAP*> loaded;
    prepareArchive();
    const int oldFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    auto entry = loaded.find(assetKey);
    if (entry == loaded.end()) {
        const char* path = assetPath(assetKey);
        // A failed load is stored as null too, so a key without a picture gives null on each later
        // call without touching the archive again.
        entry = loaded.emplace(assetKey, path ? al_load_bitmap(path) : nullptr).first;
    }
    ALLEGRO_BITMAP* copy = entry->second ? al_clone_bitmap(entry->second) : nullptr;
    // The old flags come back only after the clone, because a clone is created with the flags in
    // force at that moment and must be a memory bitmap as well.
    al_set_new_bitmap_flags(oldFlags);
    return copy;
}

PlayScene::PlayScene(int trainLength) : train(YardPlaces::forTrain(trainLength)) {
    const std::vector<LayoutRow> rows = startLayout();
    for (const LayoutRow& row : rows) {
        if (neededByPlayScreen(row, rows)) {
            // A row without an asset key of its own uses its name as the key.
            const std::string key = row.assetKey.empty() ? row.name : row.assetKey;
            ALLEGRO_BITMAP* picture = loadPicture(key);
            if (!picture) {
                throw std::runtime_error("no picture for " + row.name + " in data.dat");
            }
            context.addDrawing(row.name, Point(row.x, row.y), picture, row.flags, row.visible);
            // A row kept only for its twin's sake has no placement that matches here, so its
            // drawing exists in the context but does not start on the screen.
            for (const Placement& placement : row.placements) {
                if (placement.screenId == playScreen) {
                    context.place(row.name, playScreen, placement.visible);
                }
            }
        }
        // Tested for every row, needed by the play screen or not, so the crane takes its place in
        // the table's order. Its first part is looked up here, which means the craneGreenComp row
        // must come no later than this one.
        if (row.name == craneBuiltAfter) {
            ComposedDrawing* composed = context.addComposed("craneComposing");
            composed->setChildren(context.getDrawing("craneGreenComp"), nullptr);
            context.place("craneComposing", playScreen, true);
        }
    }
    screen = static_cast<PlayScreen*>(context.getScreen(playScreen));
    // The callback keeps this scene's address, so a PlayScene must stay where it was built and not
    // be copied or moved.
    context.onRestartScene = [this] { resetDrawings(); };
    resetDrawings();
}

// The crane's composed drawing gets only its position back; its parts, flags and visibility stay
// as they are.
void PlayScene::resetDrawings() {
    for (int i = 0; i < trainLength(); ++i) {
        restore(context.getDrawing(train.wagonName(i)), train.wagonStart(i), wagonStartFlags, true);
    }
    restore(context.getDrawing("craneGreenComp"), craneImageStart, craneImageFlags, false);
    restore(context.getDrawing("craneRedComp"), craneImageStart, craneImageFlags, false);
    context.getDrawing("craneComposing")->setPosition(craneStart);
}

void PlayScene::startGame() {
    addTrain();
    context.puzzle.startGame();
    // The plates come last because they are laid from the wanted order, which is read from the
    // started game.
    layPlates();
}

void PlayScene::startGame(const std::vector<std::int32_t>& order) {
    addTrain();
    context.puzzle.startGame(order);
    layPlates();
}

void PlayScene::addTrain() {
    Puzzle& game = context.puzzle;
    game.prepare(trainLength());
    for (int i = 0; i < trainLength(); ++i) {
        const std::string name = train.wagonName(i);
        // Wagon numbers count from 1 and the names from index 0: in a train of five, wagonName(0)
        // carries number 1 and wagonName(4) number 5. trainFromTheLocomotive relies on the same
        // pairing.
        game.addWagon(Wagon(i + 1, name));
        drawing(name)->setVisible(true);
    }
}

void PlayScene::layPlates() {
    // The plates of every train length are hidden, not just this one's, so none from another
    // length stays in view. All of them must be on the play screen, since drawing throws for a
    // name it does not find.
    for (const YardPlaces* other : levelTrains()) {
        for (int number = 1; number <= other->wagonCount(); ++number) {
            drawing(other->plateName(number))->setVisible(false);
        }
    }
    const std::vector<std::int32_t>& wanted = context.puzzle.wantedOrder();
    // The wagon number picks the plate and the place in the order picks the spot: for the order 3,
    // 1, 2 the plate of wagon 3 goes to spot 1, that of wagon 1 to spot 2 and that of wagon 2 to
    // spot 3.
    for (std::size_t j = 0; j < wanted.size(); ++j) {
        IDrawing* plate = drawing(train.plateName(wanted[j]));
        plate->setPosition(train.plate(static_cast<int>(j) + 1));
        plate->setVisible(true);
    }
}

void PlayScene::leaveToMenu() {
    screen->reset();
    resetDrawings();
    // A game that has already ended is not finished a second time.
    if (!context.puzzle.isGameOver()) {
        context.puzzle.finishGame();
    }
}

bool PlayScene::press(int keycode) { return sendKey(ALLEGRO_EVENT_KEY_CHAR, keycode); }

bool PlayScene::sendKey(ALLEGRO_EVENT_TYPE type, int keycode) {
    return screen->handleEvent(keyEvent(type, keycode));
}

bool PlayScene::movePointer(int x, int y) {
    return screen->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y));
}

// A press is judged by where the last movement left the pointer, not by its own coordinates.
bool PlayScene::pressButton() {
    return screen->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 0, 0));
}

std::vector<int> PlayScene::trainFromTheLocomotive() const {
    // The outgoing train stands right of the crane's track station.
    constexpr int outgoingTrainX = 600;
    std::vector<std::pair<int, int>> standing;
    for (int number = 1; number <= trainLength(); ++number) {
        const Point at = positionOf(places().wagonName(number - 1));
        if (at.x > outgoingTrainX) {
            standing.push_back({at.x, number});
        }
    }
    // Sorting backwards puts the largest x first, which is the wagon nearest the locomotive: wagon
    // 2 at x 900 and wagon 4 at x 800 give 2, 4.
    std::sort(standing.rbegin(), standing.rend());
    std::vector<int> numbers;
    for (const auto& wagon : standing) {
        numbers.push_back(wagon.second);
    }
    return numbers;
}

void PlayScene::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        screen->update();
    }
}

int PlayScene::runToIdle(int limit) {
    int frames = 0;
    while (screen->getAnimation() != PlayAnimation::Idle) {
        // Idle is tested before the limit, so with a limit of 3 an animation that ends on the
        // third update returns 3 without a failure. A screen already idle returns 0.
        if (frames == limit) {
            ADD_FAILURE() << "the animation " << animationName(screen->getAnimation()) << " still runs after "
                          << limit << " frames";
            return frames;
        }
        screen->update();
        ++frames;
    }
    return frames;
}

void PlayScene::perform(const std::vector<int>& keycodes) {
    for (int keycode : keycodes) {
        // The answer of press is ignored: a key the screen refuses while idle starts nothing, and
        // the run goes on with the next key.
        press(keycode);
        runToIdle();
    }
}

void PlayScene::deliverNextWagon() { perform({ALLEGRO_KEY_A, ALLEGRO_KEY_D}); }

// Reads the first trainLength entries of the puzzle's outgoing list, so the list must hold at
// least that many when this is called.
std::vector<int> PlayScene::wantedOrder() {
    std::vector<int> order;
    for (int i = 0; i < trainLength(); ++i) {
        order.push_back(context.puzzle.outgoingList().at(i).number());
    }
    return order;
}

void PlayScene::winGame() {
    Puzzle& game = context.puzzle;
    // The plan is made from the wanted order alone and knows nothing of moves already made, so it
    // fits a game in which no wagon has been moved yet.
    const StackPlan plan = stackPlan(wantedOrder());
    if (!plan.forms) {
        game.declareImpossible();
        return;
    }
    // Each move takes a wagon and puts it down: parked, or delivered.
    for (StackMove move : plan.moves) {
        // Fetch goes from the siding to the outgoing train, Park from the incoming train to the
        // siding, and any other move from the incoming train straight out. The take must come
        // first, as the second line puts down what it picked up.
        move == StackMove::Fetch ? game.takeFromSiding() : game.takeFromIncoming();
        move == StackMove::Park ? game.dropOnSiding() : game.deliver();
    }
}

void PlayScene::loseOnTime() { context.puzzle.timeUp(); }

IDrawing* PlayScene::drawing(const std::string& name) const {
    // Only the screen is searched, so a drawing that the context owns but has not placed there
    // throws as well. Callers can use the result without a null check.
    IDrawing* found = screen->findDrawing(name);
    if (!found) {
        throw std::runtime_error(name + " is not on the play screen");
    }
    return found;
}

// The cast is unchecked; it holds because the constructor adds this name through addComposed.
ComposedDrawing* PlayScene::crane() const { return static_cast<ComposedDrawing*>(drawing("craneComposing")); }

int PlayScene::soundRequests(int id) const {
    int count = 0;
    for (const std::string& call : context.calls) {
        // The whole text must match, so a count for sound 1 does not take in "playSound 12".
        if (call == "playSound " + std::to_string(id)) {
            ++count;
        }
    }
    return count;
}

int PlayScene::allSoundRequests() const {
    int count = 0;
    for (const std::string& call : context.calls) {
        if (call.rfind("playSound", 0) == 0) {
            ++count;
        }
    }
    return count;
}

PlayState PlayScene::capture() {
    PlayState state;
    for (const auto& [name, d] : screen->drawings()) {
        state.drawings[name] = {d->getPosition(), d->getFlags(), d->isVisible()};
    }
    // The crane's parts are kept as plain pointers and compared by address, so a different drawing
    // shows up even if it looks the same.
    state.craneFirst = crane()->getFirst();
    state.craneSecond = crane()->getSecond();
    Puzzle& game = context.puzzle;
    state.holding = game.isHolding();
    state.heldNumber = game.heldWagon().number();
    state.outgoingSize = game.outgoingList().size();
    state.gameOver = game.isGameOver();
    state.won = game.isWon();
    state.animation = screen->getAnimation();
    state.standingOnSiding = game.yard().standingOnSiding();
    state.cranePosition = screen->getCranePosition();
    state.craneLowered = screen->isCraneLowered();
    return state;
}

Canvas::Canvas() : previousTarget(al_get_target_bitmap()) {
    ensureAllegro();
    const int oldFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(oldFlags);
    if (!bitmap) {
        throw std::runtime_error("could not create the canvas");
    }
    // The target changes last: if the bitmap cannot be made, the constructor throws with the
    // previous target still in place.
    al_set_target_bitmap(bitmap);
}

Canvas::~Canvas() {
    // The target is handed back before the bitmap goes, so drawing never points at a destroyed
    // one. Canvases that overlap must therefore end in the reverse order of their creation.
    al_set_target_bitmap(previousTarget);
    al_destroy_bitmap(bitmap);
}

Canvas::Picture Canvas::picture() const {
    Picture pixels(static_cast<std::size_t>(width) * height);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region) {
        throw std::runtime_error("could not read the canvas");
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the region's pitch, which may be wider than the pixels or negative.
        // The pixel at (2, 1) is read 8 bytes into the second row and stored at index 1202.
        const auto* row = static_cast<const unsigned char*>(region->data) + y * region->pitch;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            pixels[y * width + x] = Pixel{p[0], p[1], p[2], p[3]};
        }
    }
    al_unlock_bitmap(bitmap);
    return pixels;
}

ChangedArea changedArea(const Canvas::Picture& before, const Canvas::Picture& after) {
    ChangedArea area;
    for (int y = 0; y < Canvas::height; ++y) {
        for (int x = 0; x < Canvas::width; ++x) {
            if (Canvas::at(before, x, y) == Canvas::at(after, x, y)) {
                continue;
            }
            // The first differing pixel sets the box, since the zeros it starts with would
            // otherwise hold left and top at 0. Differences at (10, 5) and (7, 6) give left 7,
            // right 10, top 5, bottom 6 and count 2.
            if (area.count == 0) {
                area.left = area.right = x;
                area.top = area.bottom = y;
            }
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
            ++area.count;
        }
    }
    return area;
}

std::string differences(const PlayState& before, const PlayState& after) {
    std::ostringstream out;
    for (const auto& [name, was] : before.drawings) {
        auto found = after.drawings.find(name);
        if (found == after.drawings.end()) {
            out << name << " left the screen\n";
            continue;
        }
        const PlayState::DrawingState& is = found->second;
        if (was.position.x != is.position.x || was.position.y != is.position.y) {
            out << name << " moved from (" << was.position.x << ", " << was.position.y << ") to ("
                << is.position.x << ", " << is.position.y << ")\n";
        }
        if (was.flags != is.flags) {
            // Hex output sticks to the stream, so it is switched back at once; otherwise a later
            // position of 600 would read 258.
            out << name << " flags 0x" << std::hex << was.flags << " -> 0x" << is.flags << std::dec << "\n";
        }
        if (was.visible != is.visible) {
            out << name << (is.visible ? " became visible\n" : " became hidden\n");
        }
    }
    // The first pass walks the earlier capture and cannot see names found only in the later one,
    // so they get a pass of their own.
    for (const auto& [name, is] : after.drawings) {
        if (before.drawings.count(name) == 0) {
            out << name << " came onto the screen\n";
        }
    }
    if (before.craneFirst != after.craneFirst) out << "the crane's first part changed\n";
    if (before.craneSecond != after.craneSecond) out << "the crane's hanging wagon changed\n";
    if (before.holding != after.holding) out << "puzzle holding " << before.holding << " -> " << after.holding << "\n";
    if (before.heldNumber != after.heldNumber) {
        out << "held wagon " << before.heldNumber << " -> " << after.heldNumber << "\n";
    }
    if (before.outgoingSize != after.outgoingSize) {
        out << "outgoing list " << before.outgoingSize << " -> " << after.outgoingSize << "\n";
    }
    if (before.gameOver != after.gameOver) out << "game over " << before.gameOver << " -> " << after.gameOver << "\n";
    if (before.won != after.won) out << "won " << before.won << " -> " << after.won << "\n";
    if (before.animation != after.animation) {
        out << "animation " << animationName(before.animation) << " -> " << animationName(after.animation) << "\n";
    }
    if (before.standingOnSiding != after.standingOnSiding) {
        out << "standing on the siding " << before.standingOnSiding << " -> " << after.standingOnSiding << "\n";
    }
    if (before.cranePosition != after.cranePosition) {
        out << "cranePosition " << before.cranePosition << " -> " << after.cranePosition << "\n";
    }
    if (before.craneLowered != after.craneLowered) {
        out << "craneLowered " << before.craneLowered << " -> " << after.craneLowered << "\n";
    }
    return out.str();
}

}  // namespace kelvo::test

namespace kelvo {

// GoogleTest finds PrintTo through the namespace of the argument's type, so it has to stand in
// kelvo and not in kelvo::test.
void PrintTo(PlayAnimation animation, std::ostream* out) { *out << test::animationName(animation); }

}  // namespace kelvo
