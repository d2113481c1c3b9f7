#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <allegro5/allegro.h>

namespace kelvo {

// Decodes the pictures that start-up will ask for, in the order it will ask,
// on a thread of its own while the caller goes on with the window's side of
// loading. Each comes out as a memory bitmap: a damaged picture fails whole
// before anything of it reaches the window.
class PictureDecoder {
public:
    // How many pictures may wait decoded but not taken. Eight ahead, the long
    // how-to-play strip is decoded while the backgrounds before it become
    // textures; at most the strip and the backgrounds wait, and the peak of
    // memory stays below that of loading one picture after the other.
    static constexpr std::size_t lookahead = 8;

    // Starts decoding at once, so the image codecs must be ready. Pictures
    // are read through the caller's file interface. When the system gives no
    // thread, the caller decodes each picture as it takes it: the same
    // pictures in the same order, with the same failures.
    explicit PictureDecoder(std::vector<std::string> paths);
    // Waits for the thread, if there is one, then destroys every picture not taken.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The next picture of the list if it has this path, decoded whole, or
    // null when it could not be; waits for it. Any other path is decoded on
    // the calling thread.
    ALLEGRO_BITMAP* take(const std::string& path);

    // A picture decoded whole into a memory bitmap on the calling thread, or null.
    static ALLEGRO_BITMAP* decode(const char* path);

private:
    void decodeAll(const ALLEGRO_FILE_INTERFACE* files);

    const std::vector<std::string> paths;
    std::vector<ALLEGRO_BITMAP*> decoded;
    std::mutex lock;
    std::condition_variable changed;
    std::size_t decodedCount = 0;
    std::size_t takenCount = 0;
    bool stopping = false;
    bool finished = false;
    std::thread worker;
};

}  // namespace kelvo
