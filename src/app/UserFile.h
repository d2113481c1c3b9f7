#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kelvo {

// A small file of the player's own, under the folders the base-directory
// convention names: found there, and replaced whole or not at all.
class UserFile {
public:
    // Where replace stopped, with the error number it met.
    enum class Fault { None, Folder, Write, Sync };
    struct Outcome {
        Fault fault = Fault::None;
        int error = 0;
    };
    // What reading found: no file, a file that could not be read (with the
    // error number), one longer than the limit, or the whole text.
    struct Contents {
        bool missing = false;
        int error = 0;
        bool tooLong = false;
        std::string text;
    };
    // What is wrong with one line, or the empty text when nothing is.
    using LineReader = std::function<std::string(const std::string& line)>;

    // $variable + name when the variable holds an absolute path, else
    // $HOME + underHome + name; nothing when neither is absolute.
    static std::optional<std::string> locate(const char* variable, const char* underHome, const char* name);

    // Makes the file's folders as mkdir -p does, writes the text to a
    // temporary file beside it, syncs it and renames it over the file, then
    // syncs the folder. Until the rename the old file stays as it was, and
    // a temporary file that failed is removed.
    static Outcome replace(const std::string& path, const std::string& text);

    // Reads the file whole, stopping soon after the limit.
    static Contents read(const std::string& path, std::size_t limit);

    // Hands each line, without the spaces at its ends, to the reader, but
    // for empty lines and comments ("#"); the first problem comes back as
    // "line N " and the reader's words, and stops the walk.
    static std::string firstProblem(const std::string& text, const LineReader& reader);
};

}  // namespace kelvo
