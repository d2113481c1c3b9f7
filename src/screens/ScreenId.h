#pragma once

namespace kelvo {

// The ids under which the context keeps its screens. Id 4 is never used.
enum ScreenId : int {
    menuScreen = 0,
    playScreen = 1,
    aboutScreen = 2,
    transitionScreen = 3,
    howToPlayScreen = 5,
};

}  // namespace kelvo
