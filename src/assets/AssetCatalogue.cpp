/*
 * Turns the short keys by which assets are asked for into relative file paths, through one
 * constant table held in memory. The table is filled once, during the program's static
 * initialisation, and is private to this source file, so the single lookup function is the way in.
 * A key goes in, the table is searched, and a pointer to the path text comes out. No file is
 * opened or checked here, so a wrong path in the table shows up when something tries to load it,
 * not at the lookup.
 */
#include "assets/AssetCatalogue.h"

#include <map>

namespace kelvo {

namespace {

// Image keys double as drawing names; several keys may share one file.
// A few entries are never loaded by the game and stay for completeness.
const std::map<std::string, const char*> catalogue = {
    {"soundPathIntro", "sounds/soundIntro.ogg"},
    {"soundPathPlaying", "sounds/soundPlaying.ogg"},
    {"soundUp", "sounds/up.ogg"},
    {"soundDown", "sounds/down.ogg"},
    {"soundTrain", "sounds/train.ogg"},
    {"soundShock", "sounds/shock.ogg"},
    {"fontPath", "fonts/badabb.ttf"},
    {"dataFile", "data.dat"},

    {"left", "images/statics/left.png"},
    {"right", "images/statics/right.png"},
    {"sliderSeparator", "images/statics/sliderSeparator.png"},
    {"logo", "images/statics/logo.png"},
    {"correctAnswer", "images/statics/correctAnswer.png"},
    {"startF", "images/statics/startF.png"},
    {"startN", "images/statics/startN.png"},
    {"howToPlayF", "images/statics/howToPlayF.png"},
    {"howToPlayN", "images/statics/howToPlayN.png"},
    {"impossibleF", "images/statics/impossibleF.png"},
    {"impossibleN", "images/statics/impossibleN.png"},
    {"aboutF", "images/statics/aboutF.png"},
    {"aboutN", "images/statics/aboutN.png"},
    {"soundF", "images/statics/soundF.png"},
    {"soundN", "images/statics/soundN.png"},
    {"station", "images/statics/station.png"},
    {"platform", "images/statics/platform.png"},

    {"howPlayFull", "images/movables/howPlayFull.png"},
    {"sliderNodeF", "images/movables/sliderNodeF.png"},
    {"sliderNodeN", "images/movables/sliderNodeN.png"},
    {"loco", "images/movables/loco.png"},
    {"wagon", "images/movables/wagon.png"},
    {"wagon0", "images/movables/wagon0.png"},
    {"wagon1", "images/movables/wagon1.png"},
    {"wagon2", "images/movables/wagon2.png"},
    {"wagon3", "images/movables/wagon3.png"},
    {"wagon4", "images/movables/wagon4.png"},
    {"wagonSmall0", "images/movables/wagonSmall0.png"},
    {"wagonSmall1", "images/movables/wagonSmall1.png"},
    {"wagonSmall2", "images/movables/wagonSmall2.png"},
    {"wagonSmall3", "images/movables/wagonSmall3.png"},
    {"wagonSmall4", "images/movables/wagonSmall4.png"},
    {"wagonSmall5", "images/movables/wagonSmall5.png"},
    {"wagonSmall6", "images/movables/wagonSmall6.png"},

    {"icon", "images/system/icon.png"},
    {"easyNoFocus", "images/system/easyNoFocus.png"},
    {"easyFocus", "images/system/easyFocus.png"},
    {"mediumNoFocus", "images/system/mediumNoFocus.png"},
    {"mediumFocus", "images/system/mediumFocus.png"},
    {"hardNoFocus", "images/system/hardNoFocus.png"},
    {"hardFocus", "images/system/hardFocus.png"},
    {"insaneNoFocus", "images/system/insaneNoFocus.png"},
    {"insaneFocus", "images/system/insaneFocus.png"},
    {"aboutInfo", "images/system/aboutInfo.jpg"},

    {"aaabackgroundMenu", "images/statics/aaBackgroundMenu.png"},
    {"aaabackgroundF", "images/statics/aaBackgroundF.png"},
    {"aaabackgroundO", "images/statics/aaBackgroundO.png"},
    {"zhowPlayBig", "images/statics/howPlayBig.png"},
    {"cincorrectAnswer", "images/statics/incorrectAnswer.png"},
    {"zback", "images/statics/close.png"},
    {"tn1", "images/statics/n1.png"},
    {"tn2", "images/statics/n2.png"},
    {"tn3", "images/statics/n3.png"},
    {"tn4", "images/statics/n4.png"},
    {"tn5", "images/statics/n5.png"},
    {"tnSmall1", "images/statics/nSmall1.png"},
    {"tnSmall2", "images/statics/nSmall2.png"},
    {"tnSmall3", "images/statics/nSmall3.png"},
    {"tnSmall4", "images/statics/nSmall4.png"},
    {"tnSmall5", "images/statics/nSmall5.png"},
    {"tnSmall6", "images/statics/nSmall6.png"},
    {"tnSmall7", "images/statics/nSmall7.png"},
    {"light1N", "images/statics/lightGreen.png"},
    {"light2N", "images/statics/lightGreen.png"},
    {"light1F", "images/statics/lightRed.png"},
    {"light2F", "images/statics/lightRed.png"},
    {"craneGreenComp", "images/movables/craneGreen.png"},
    {"craneYellowComp", "images/movables/craneYellow.png"},
    {"craneRedComp", "images/movables/craneRed.png"},
    {"pausedCard", "images/statics/paused.png"},
    {"zbackLit", "images/statics/closeLit.png"},
    {"leftLit", "images/statics/leftLit.png"},
    {"rightLit", "images/statics/rightLit.png"},
    {"soundNLit", "images/statics/soundOnLit.png"},
    {"soundFLit", "images/statics/soundOffLit.png"},
    {"recordsBoard", "images/statics/recordsBoard.png"},
    {"levelBoard", "images/statics/levelBoard.png"},
    {"levelBoardLit", "images/statics/levelBoardLit.png"},
    {"levelPreviousF", "images/statics/levelPreviousF.png"},
    {"levelPreviousN", "images/statics/levelPreviousN.png"},
    {"levelNextF", "images/statics/levelNextF.png"},
    {"levelNextN", "images/statics/levelNextN.png"},
    {"bestTimeBadge", "images/statics/newBest.png"},
    {"showWhyF", "images/statics/showWhyF.png"},
    {"showWhyN", "images/statics/showWhyN.png"},
    {"shareF", "images/statics/shareF.png"},
    {"shareN", "images/statics/shareN.png"},
    {"markPlate", "images/statics/markPlate.png"},
    {"markWagon", "images/movables/markWagon.png"},
    {"markPlateSmall", "images/statics/markPlateSmall.png"},
    {"markWagonSmall", "images/movables/markWagonSmall.png"},
    {"piece0", "images/image0.png"},
    {"piece1", "images/image1.png"},
    {"piece2", "images/image2.png"},
    {"piece3", "images/image3.png"},
};

}  // namespace

// The match is exact and case-sensitive: "light1N" gives "images/statics/lightGreen.png", while
// "Light1N" or an empty key gives null. A key need not resemble its file's name, as "zback" gives
// "images/statics/close.png", so renaming a key means changing its callers too. The returned
// pointer refers to a string literal, which lasts as long as the program: the caller must not free
// it and may keep it. Test it for null before building a std::string from it, since doing that
// with null is undefined. Code that runs during another source file's static initialisation must
// not call this, as the table may not be built yet.
const char* assetPath(const std::string& key) {
    // The search uses find because the table is const, which rules out operator[]; that operator
    // would also add an empty entry for each unknown key. The table is ordered by key, so the
    // place of an entry in the list above does not matter, but a key listed twice would silently
    // keep just one of its paths.
    auto entry = catalogue.find(key);
    // The end test has to come first, because the end iterator refers to no entry and reading its
    // second would be undefined. An unknown key is thus an ordinary result, with no exception and
    // no message.
    return entry == catalogue.end() ? nullptr : entry->second;
}

}  // namespace kelvo
