#include "assets/PictureDecoder.h"

#include <system_error>
#include <utility>

namespace kelvo {

namespace {

// Pictures are decoded straight into the byte order of their rows, the
// cheapest for the decoder; turning them into textures converts them anyway.
constexpr ALLEGRO_PIXEL_FORMAT decodedFormat = ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE;

}  // namespace

PictureDecoder::PictureDecoder(std::vector<std::string> paths)
    : paths(std::move(paths)), decoded(this->paths.size(), nullptr) {
    try {
        worker = std::thread(&PictureDecoder::decodeAll, this, al_get_new_file_interface());
    } catch (const std::system_error&) {
        // A system out of threads must still start the game: with nothing
        // decoded ahead, take decodes each picture as it is asked for.
        finished = true;
    }
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    for (ALLEGRO_BITMAP* bitmap : decoded) {
        if (bitmap) al_destroy_bitmap(bitmap);
    }
}

// The new-bitmap settings and the file interface belong to each thread, so
// the decoding thread takes the caller's file interface as its own.
void PictureDecoder::decodeAll(const ALLEGRO_FILE_INTERFACE* files) {
    al_set_new_file_interface(files);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(decodedFormat);
    for (std::size_t next = 0; next < paths.size(); ++next) {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return stopping || next < takenCount + lookahead; });
            if (stopping) break;
        }
        ALLEGRO_BITMAP* bitmap = al_load_bitmap(paths[next].c_str());
        {
            std::lock_guard<std::mutex> guard(lock);
            decoded[next] = bitmap;
            decodedCount = next + 1;
        }
        changed.notify_all();
        // Start-up ends at the first picture that fails, so none after it is wanted.
        if (!bitmap) break;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
    }
    changed.notify_all();
}

ALLEGRO_BITMAP* PictureDecoder::take(const std::string& path) {
    std::unique_lock<std::mutex> guard(lock);
    if (takenCount < paths.size() && paths[takenCount] == path) {
        changed.wait(guard, [&] { return decodedCount > takenCount || finished; });
        if (decodedCount > takenCount) {
            ALLEGRO_BITMAP* bitmap = std::exchange(decoded[takenCount], nullptr);
            ++takenCount;
            guard.unlock();
            changed.notify_all();
            return bitmap;
        }
    }
    guard.unlock();
    return decode(path.c_str());
}

ALLEGRO_BITMAP* PictureDecoder::decode(const char* path) {
    const int flags = al_get_new_bitmap_flags();
    const int format = al_get_new_bitmap_format();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(decodedFormat);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path);
    al_set_new_bitmap_format(format);
    al_set_new_bitmap_flags(flags);
    return bitmap;
}

}  // namespace kelvo
