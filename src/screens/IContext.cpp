/*
 * Flips a name's last letter between F and N; an empty name or any other ending comes back
 * unchanged.
 */
#include "screens/IContext.h"

namespace kelvo {

IContext::~IContext() = default;

std::string IContext::twinName(const std::string& name) {
    std::string twin = name;
    if (!twin.empty()) {
        char& last = twin.back();
        if (last == 'F') {
            last = 'N';
        } else if (last == 'N') {
            last = 'F';
        }
    }
    return twin;
}

}  // namespace kelvo
