#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/FolderSnapshot.h"
#include "userfiles/TemporaryFile.h"
#include "userfiles/UserFile.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::snapshot;

// Runs the work in a child that may die of a signal, as the game would,
// leaving no core; returns how the child ended: "signal N" or "exit N".
template <typename Work>
std::string endOfChild(Work work) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        alarm(20);
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return "lost";
    }
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                               : "exit " + std::to_string(WEXITSTATUS(status));
}

bool writeSome(const TemporaryFile& temporary) {
    return temporary.getDescriptor() >= 0 && write(temporary.getDescriptor(), "width=", 6) == 6;
}

// A folder of its own for each test, with the player's file in it.
class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movra-temporary-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::ofstream(file()) << "width=1000\n";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file() const { return (folder / "settings.conf").string(); }

    fs::path folder;
};

// The game ended by a signal as it writes: its temporary file goes, the
// player's file stays as it was, and the signal ends the game as before.
TEST_F(TemporaryFileTest, ASignalThatEndsTheGameMidWriteLeavesNoTemporaryFile) {
    const auto before = snapshot(folder);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string end = endOfChild([&] {
            TemporaryFile::removeWhenTheGameEnds();
            const TemporaryFile temporary(file());
            if (!writeSome(temporary)) {
                _exit(3);
            }
            raise(signal);
            _exit(4);
        });
        EXPECT_EQ(end, "signal " + std::to_string(signal));
        EXPECT_EQ(snapshot(folder), before);
    }
}

// The limit on a file's size ends a program the moment a write passes it,
// halfway through the file.
TEST_F(TemporaryFileTest, AWriteEndedByTheFileSizeLimitLeavesOnlyThePlayersFile) {
    const auto before = snapshot(folder);
    const std::string end = endOfChild([&] {
        TemporaryFile::removeWhenTheGameEnds();
        const rlimit small{20, 20};
        setrlimit(RLIMIT_FSIZE, &small);
        UserFile(file()).replace(std::string(4096, '#') + "\n");
        _exit(4);
    });
    EXPECT_EQ(end, "signal " + std::to_string(SIGXFSZ));
    EXPECT_EQ(snapshot(folder), before);
}

// A game started to ignore a signal, as nohup starts it, goes on writing.
TEST_F(TemporaryFileTest, ASignalTheGameWasStartedToIgnoreLetsTheWriteFinish) {
    const std::string end = endOfChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        TemporaryFile::removeWhenTheGameEnds();
        TemporaryFile temporary(file());
        if (!writeSome(temporary)) {
            _exit(3);
        }
        raise(SIGHUP);
        _exit(temporary.takePlace() ? 0 : 5);
    });
    EXPECT_EQ(end, "exit 0");
    EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{{"settings.conf", "width="}}));
}

// Another thread may end the game while one writes.
TEST_F(TemporaryFileTest, AnExitWhileAThreadWritesLeavesNoTemporaryFile) {
    const auto before = snapshot(folder);
    const std::string end = endOfChild([&] {
        TemporaryFile::removeWhenTheGameEnds();
        std::atomic<bool> made{false};
        std::thread writing([&] {
            const TemporaryFile temporary(file());
            made = writeSome(temporary);
            pause();
        });
        writing.detach();
        while (!made) {
            std::this_thread::yield();
        }
        std::exit(0);
    });
    EXPECT_EQ(end, "exit 0");
    EXPECT_EQ(snapshot(folder), before);
}

// A copy killed outright leaves its temporary file; the next copy removes
// it, and nothing else: not one another copy is writing, not a name that
// only looks like one, nor what a link of that name points to.
TEST_F(TemporaryFileTest, OnlyATemporaryFileNoCopyIsWritingIsRemoved) {
    const std::string end = endOfChild([&] {
        TemporaryFile::removeWhenTheGameEnds();
        const TemporaryFile temporary(file());
        if (!writeSome(temporary)) {
            _exit(3);
        }
        kill(getpid(), SIGKILL);
    });
    ASSERT_EQ(end, "signal " + std::to_string(SIGKILL));
    const auto killed = snapshot(folder);
    ASSERT_EQ(killed.size(), 2u) << "the killed copy left nothing";

    // Written meanwhile by this copy, which holds it as another would.
    const TemporaryFile writing(file());
    ASSERT_TRUE(writeSome(writing));
    for (const char* name : {"settings.conf.writing-abc12", "settings.conf.writing-abc1234",
                             "settings.conf.writing-ABC123", "settings.conf.writing-abc_12", "settings.conf.backup",
                             "records.writing-abc123", "mine"}) {
        std::ofstream(folder / name) << "the player's\n";
    }
    fs::create_symlink("mine", folder / "settings.conf.writing-link00");
    fs::create_directory(folder / "settings.conf.writing-fold00");
    auto expected = snapshot(folder);
    for (const auto& [name, text] : killed) {
        expected.erase(name);
    }
    expected["settings.conf"] = "width=1000\n";

    TemporaryFile::removeStale(file());
    EXPECT_EQ(snapshot(folder), expected);
}

// A copy that starts as another writes never takes the other's file for
// one left behind, even in the moment it is made.
TEST_F(TemporaryFileTest, ACopyRemovingStaleFilesNeverTakesOneBeingWritten) {
    constexpr int writes = 300;
    const pid_t child = fork();
    if (child == 0) {
        for (int write = 0; write < writes; ++write) {
            if (UserFile(file()).replace("width=" + std::to_string(write) + "\n").fault != UserFile::Fault::Nothing) {
                _exit(1);
            }
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        TemporaryFile::removeStale(file());
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed: " << status;
    EXPECT_EQ(snapshot(folder),
              (std::map<std::string, std::string>{{"settings.conf", "width=" + std::to_string(writes - 1) + "\n"}}));
}

}  // namespace
}  // namespace kelvo
