#include "app/DrawingFactory.h"

#include <utility>

#include <allegro5/allegro.h>

#include "app/Layout.h"
#include "assets/AssetCatalogue.h"
#include "assets/PictureDecoder.h"
#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "screens/ScreenId.h"

namespace kelvo {

namespace {

const char* const craneName = "craneComposing";
const char* const emptyCraneName = "craneGreenComp";
const char* const loadedCraneName = "craneRedComp";

// The bits a drawing registered again takes from its new flags alone: the
// start, back and next-page actions, whether the crane may take it, one of
// the crane's inert bits, and three bits above every flag that no drawing
// carries. It keeps every other bit it held, and adds the new flags.
constexpr int bitsAboveTheFlags = 0x100000 | 0x1000000 | 0x10000000;
constexpr int reRegisterMask =
    flagStartGame | flagBackToMenu | inertBit100 | flagFree | flagNextPage | bitsAboveTheFlags;

// The paths of the layout's pictures in the order start-up loads them, up to
// the first one the catalogue does not know: start-up ends there.
std::vector<std::string> picturePaths(const std::vector<LayoutRow>& rows) {
    std::vector<std::string> paths;
    for (const LayoutRow& row : rows) {
        const char* path = assetPath(row.assetKey.empty() ? row.name : row.assetKey);
        if (!path) break;
        paths.emplace_back(path);
    }
    return paths;
}

}  // namespace

DrawingFactory::DrawingFactory(Failure fail) : fail(std::move(fail)) {}

DrawingFactory::~DrawingFactory() = default;

bool DrawingFactory::loadDrawing(const std::string& name, int x, int y, int flags, bool visible,
                                 const std::string& assetKey) {
    if (IDrawing* known = find(name)) {
        known->removeFlags(reRegisterMask);
        known->addFlags(flags);
        known->setPosition(Point(x, y));
        known->setVisible(visible);
        return true;
    }
    const char* path = assetPath(assetKey.empty() ? name : assetKey);
    ALLEGRO_BITMAP* bitmap = path ? loadPicture(path) : nullptr;
    if (!bitmap) {
        fail("failed to load " + name + " image", 2);
    }
    owned.push_back(std::make_unique<Drawing>(Point(x, y), bitmap, flags, visible));
    registry[name] = owned.back().get();
    return true;
}

// A picture that fails half-way while it is decoded straight into a texture
// leaves the library's list of the window's bitmaps broken, and closing the
// window then never returns. Decoded in memory a damaged picture fails
// cleanly, so only a picture that decoded whole becomes a texture.
ALLEGRO_BITMAP* DrawingFactory::loadPicture(const char* path) {
    ALLEGRO_BITMAP* bitmap = decoder ? decoder->take(path) : PictureDecoder::decode(path);
    if (bitmap) {
        al_convert_bitmap(bitmap);
    }
    return bitmap;
}

// The pictures are decoded on a second thread while this one turns each
// into a texture as its row comes, in the same order and with the same
// failures as one picture after the other.
void DrawingFactory::loadLayout(const std::vector<LayoutRow>& rows, const Placing& place) {
    decoder = std::make_unique<PictureDecoder>(picturePaths(rows));
    for (const LayoutRow& row : rows) {
        loadDrawing(row.name, row.x, row.y, row.flags, row.visible, row.assetKey);
        for (const Placement& placement : row.placements) {
            place(row.name, placement.screenId, placement.visible);
        }
        if (row.name == craneBuiltAfter) {
            composeCrane(place);
        }
    }
    decoder.reset();
}

// The crane is composed of the empty-crane image and, while it carries one,
// the hanging wagon; it has no image of its own.
void DrawingFactory::composeCrane(const Placing& place) {
    crane = std::make_unique<ComposedDrawing>();
    crane->setChildren(find(emptyCraneName), nullptr);
    registry[craneName] = crane.get();
    place(craneName, playScreen, true);
}

IDrawing* DrawingFactory::find(const std::string& name) const {
    auto entry = registry.find(name);
    return entry == registry.end() ? nullptr : entry->second;
}

// Every level's wagons are drawings of the play screen; only the train's
// own show.
void DrawingFactory::resetPlayDrawings(int wagonCount) {
    for (const YardPlaces* train : levelTrains()) {
        for (int i = 0; i < train->wagonCount(); ++i) {
            if (IDrawing* wagon = find(train->wagonName(i))) {
                wagon->setVisible(false);
            }
        }
    }
    const YardPlaces& train = YardPlaces::forTrain(wagonCount);
    for (int i = 0; i < wagonCount; ++i) {
        const Point at = train.wagonStart(i);
        loadDrawing(train.wagonName(i), at.x, at.y, wagonStartFlags, true, train.wagonPicture(i));
    }
    loadDrawing(emptyCraneName, craneImageStart.x, craneImageStart.y, craneImageFlags, false, "");
    loadDrawing(loadedCraneName, craneImageStart.x, craneImageStart.y, craneImageFlags, false, "");
    if (IDrawing* composed = find(craneName)) {
        composed->setPosition(craneStart);
    }
}

void DrawingFactory::release() {
    for (auto& [name, drawing] : registry) {
        drawing->release();
    }
    decoder.reset();
    registry.clear();
}

}  // namespace kelvo
