#pragma once

#include <string>

namespace kelvo {

// The path inside "data.dat" of an asset key, or null for a key the
// catalogue does not know.
const char* assetPath(const std::string& key);

}  // namespace kelvo
