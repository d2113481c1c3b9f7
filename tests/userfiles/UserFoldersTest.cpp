#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "userfiles/UserFolders.h"

namespace kelvo {
namespace {

// Where the player's files live, from the XDG variables and HOME as the
// environment gives them; each test puts them back as they were.
class UserFoldersTest : public ::testing::Test {
protected:
    static constexpr const char* variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_STATE_HOME",
                                                "XDG_CACHE_HOME",  "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS",
                                                "XDG_DATA_DIRS",   "HOME"};

    void SetUp() override {
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            const char* value = std::getenv(variables[i]);
            before[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            set(variables[i], before[i] ? before[i]->c_str() : nullptr);
        }
    }
    // A null value unsets the variable.
    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    static std::optional<std::string> value(const char* name) {
        const char* found = std::getenv(name);
        return found ? std::optional<std::string>(found) : std::nullopt;
    }
    static std::optional<std::string> settings() {
        return UserFolders::locate("XDG_CONFIG_HOME", "/.config", "/movra/settings.conf");
    }
    static std::optional<std::string> records() {
        return UserFolders::locate("XDG_DATA_HOME", "/.local/share", "/movra/records");
    }

    std::optional<std::string> before[std::size(variables)];
};

// A relative or empty folder is ignored, as the base-directory convention
// asks; with no absolute folder at all there is no file.
TEST_F(UserFoldersTest, TheFilesLiveUnderTheFirstAbsoluteFolderOrNowhere) {
    struct Case {
        const char* xdgHome;  // nullptr: unset
        const char* home;     // nullptr: unset
        std::optional<std::string> settings;
        std::optional<std::string> records;
    };
    const Case cases[] = {
        {"/xdg", "/home/ada", "/xdg/movra/settings.conf", "/xdg/movra/records"},
        {"/xdg", nullptr, "/xdg/movra/settings.conf", "/xdg/movra/records"},
        {nullptr, "/home/ada", "/home/ada/.config/movra/settings.conf", "/home/ada/.local/share/movra/records"},
        {"", "/home/ada", "/home/ada/.config/movra/settings.conf", "/home/ada/.local/share/movra/records"},
        {"relxdg", "/home/ada", "/home/ada/.config/movra/settings.conf", "/home/ada/.local/share/movra/records"},
        {"./xdg", "/home/ada", "/home/ada/.config/movra/settings.conf", "/home/ada/.local/share/movra/records"},
        {nullptr, nullptr, std::nullopt, std::nullopt},
        {"", "", std::nullopt, std::nullopt},
        {"relxdg", nullptr, std::nullopt, std::nullopt},
        {nullptr, "home/ada", std::nullopt, std::nullopt},
    };
    for (const Case& environment : cases) {
        SCOPED_TRACE(std::string("XDG_*_HOME=") + (environment.xdgHome ? environment.xdgHome : "(unset)") +
                     " HOME=" + (environment.home ? environment.home : "(unset)"));
        set("HOME", environment.home);
        set("XDG_CONFIG_HOME", environment.xdgHome);
        set("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(settings(), environment.settings);
        set("XDG_CONFIG_HOME", nullptr);
        set("XDG_DATA_HOME", environment.xdgHome);
        EXPECT_EQ(records(), environment.records);
    }
}

// A relative value would reach the libraries after the game has changed its
// folder, and they would make their own folders beside the program.
TEST_F(UserFoldersTest, RelativeFoldersLeaveTheEnvironmentAndAbsoluteOnesStay) {
    struct Case {
        const char* variable;
        const char* given;
        std::optional<std::string> kept;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", "relcfg", std::nullopt},
        {"XDG_CONFIG_HOME", "./cfg", std::nullopt},
        {"XDG_CONFIG_HOME", "", std::nullopt},
        {"XDG_CONFIG_HOME", "/home/ada/cfg", "/home/ada/cfg"},
        {"XDG_DATA_HOME", "data", std::nullopt},
        {"XDG_STATE_HOME", "state", std::nullopt},
        {"XDG_CACHE_HOME", "~/.cache", std::nullopt},
        {"XDG_RUNTIME_DIR", "run/user", std::nullopt},
        {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        {"XDG_CONFIG_DIRS", "/etc/xdg", "/etc/xdg"},
        {"XDG_CONFIG_DIRS", "etc:/etc/xdg:more", "/etc/xdg"},
        {"XDG_DATA_DIRS", "/usr/local/share:share:/usr/share", "/usr/local/share:/usr/share"},
        {"XDG_DATA_DIRS", "share:", std::nullopt},
        // HOME is not the convention's, and the game never changes it.
        {"HOME", "home/ada", "home/ada"},
    };
    for (const Case& variable : cases) {
        SCOPED_TRACE(std::string(variable.variable) + "=" + variable.given);
        set(variable.variable, variable.given);
        UserFolders::dropRelative();
        EXPECT_EQ(value(variable.variable), variable.kept);
    }
}

}  // namespace
}  // namespace kelvo
