#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "app/SettingsFile.h"
#include "app/UserFile.h"
#include "records/RecordsFile.h"

namespace kelvo {
namespace {

// Where the player's files live, from the XDG variables and HOME as the
// environment gives them; each test puts them back as they were.
class UserFilePathTest : public ::testing::Test {
protected:
    static constexpr const char* variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"};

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

    std::optional<std::string> before[std::size(variables)];
};

// A relative or empty folder is ignored, as the base-directory convention
// asks; with no absolute folder at all there is no file.
TEST_F(UserFilePathTest, TheFilesLiveUnderTheFirstAbsoluteFolderOrNowhere) {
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
        EXPECT_EQ(SettingsFile::defaultPath(), environment.settings);
        set("XDG_CONFIG_HOME", nullptr);
        set("XDG_DATA_HOME", environment.xdgHome);
        EXPECT_EQ(RecordsFile::defaultPath(), environment.records);
    }
}

}  // namespace
}  // namespace kelvo
