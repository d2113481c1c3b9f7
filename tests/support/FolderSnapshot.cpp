/*
 * Walks a folder tree into one map keyed by relative path, whose sorted names keep the unspecified
 * order of directory_iterator out of any comparison.
 */
#include "support/FolderSnapshot.h"

#include <fstream>
#include <sstream>

namespace kelvo::test {

namespace fs = std::filesystem;

namespace {

void take(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& found) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = prefix + entry.path().filename().string();
        // Does not follow links, so one that points to a parent folder cannot make the walk
        // endless.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            found[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_directory(status)) {
            found[name] = "folder";
            // A file b in folder a is thus named "a/b".
            take(entry.path(), name + "/", found);
        } else if (fs::is_fifo(status)) {
            // Not opened, since reading a fifo blocks until a writer comes.
            found[name] = "fifo";
        } else {
            found[name] = fileText(entry.path());
        }
    }
}

}  // namespace

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> found;
    take(folder, "", found);
    return found;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    text << in.rdbuf();
    return text.str();
}

}  // namespace kelvo::test
