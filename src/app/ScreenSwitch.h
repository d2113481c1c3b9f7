#pragma once

#include <map>
#include <memory>
#include <vector>

namespace kelvo {

class GameSession;
class GameSound;
class IContext;
class Screen;

// The game's screens: each made the first time its id is asked for, of the
// kind that id wants, and owned here; the one on show, and the way from one
// to the next.
class ScreenSwitch {
public:
    ScreenSwitch(IContext& context, GameSession& session, GameSound& sound);
    ~ScreenSwitch();
    ScreenSwitch(const ScreenSwitch&) = delete;
    ScreenSwitch& operator=(const ScreenSwitch&) = delete;

    Screen* get(int id);
    Screen* current() const { return shown; }
    // The screen left is reset. The menu ends a game under way and plays its
    // own tune; the play screen starts a game unless one is starting.
    void show(int id);
    // The start sequence switches screens without resetting them.
    void showDuringStart(int id) { enter(id); }
    // Every screen made so far, by id.
    const std::map<int, Screen*>& all() const { return screens; }
    // Puts a screen of the caller's in id's place and gives back the one it
    // held, which the caller puts back before the screens are freed.
    Screen* lendPlace(int id, Screen* standIn);
    // Frees every screen.
    void clear();

private:
    void enter(int id);

    IContext& context;
    GameSession& session;
    GameSound& sound;
    Screen* shown = nullptr;
    // The screens by id are plain pointers; these own the screens.
    std::map<int, Screen*> screens;
    std::vector<std::unique_ptr<Screen>> owned;
};

}  // namespace kelvo
