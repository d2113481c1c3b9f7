#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ALLEGRO_BITMAP;

namespace kelvo {

class ComposedDrawing;
class Drawing;
class IDrawing;
class PictureDecoder;
struct LayoutRow;

// The game's drawings: made from their pictures in the archive, found by
// name, and owned here until the game ends. A name registered again changes
// its drawing and loads nothing.
class DrawingFactory {
public:
    // Stops the game with the message and the exit code; it does not return.
    using Failure = std::function<void(const std::string& message, int code)>;
    // Puts a registered drawing on a screen.
    using Placing = std::function<void(const std::string& name, int screenId, bool visible)>;

    explicit DrawingFactory(Failure fail);
    ~DrawingFactory();
    DrawingFactory(const DrawingFactory&) = delete;
    DrawingFactory& operator=(const DrawingFactory&) = delete;

    // A picture that does not load stops the game, naming the drawing.
    bool loadDrawing(const std::string& name, int x, int y, int flags, bool visible,
                     const std::string& assetKey);
    // Every drawing of the layout, each placed as its row says; the crane is
    // composed once its images are there.
    void loadLayout(const std::vector<LayoutRow>& rows, const Placing& place);
    IDrawing* find(const std::string& name) const;
    std::size_t count() const { return registry.size(); }
    // The train's wagons and the crane back where a new game finds them;
    // the other trains' wagons hidden.
    void resetPlayDrawings(int wagonCount);
    // Every drawing made from a picture.
    const std::vector<std::unique_ptr<Drawing>>& pictures() const { return owned; }
    // Releases every picture and forgets every name. A start-up that failed
    // among the pictures stops the decoding thread here.
    void release();

private:
    ALLEGRO_BITMAP* loadPicture(const char* path);
    void composeCrane(const Placing& place);

    Failure fail;
    std::map<std::string, IDrawing*> registry;
    // The registry names plain pointers; these own the objects.
    std::vector<std::unique_ptr<Drawing>> owned;
    std::unique_ptr<ComposedDrawing> crane;
    // Lives while start-up loads the layout's pictures.
    std::unique_ptr<PictureDecoder> decoder;
};

}  // namespace kelvo
