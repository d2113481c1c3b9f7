#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kelvo::test {

// Everything under a folder: each name with its contents, or what it is if
// not a plain file. Two equal snapshots mean nothing was made, moved or
// changed.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

std::string fileText(const std::filesystem::path& file);

}  // namespace kelvo::test
