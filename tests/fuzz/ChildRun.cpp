#include "fuzz/ChildRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz/Script.h"

namespace kelvo::test {

namespace {

// The child's exit codes for a broken invariant and for a run that could
// not be judged (no window, a bad script, stray window events).
constexpr int brokenInvariantCode = 3;
constexpr int unjudgedCode = 4;
// The exit code of the children's sanitizers when they find a fault, here
// after a leak report. The fuzzer gives it to its children itself, so that
// it holds however the fuzzer is started.
constexpr int sanitizerCode = 23;
// What the leak check says when its own thread crashes at exit.
const char* const leakCheckCrashed = "LeakSanitizer has encountered a fatal error";

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The word after a marker in the output, such as the kind of a sanitizer error.
std::string wordAfter(const std::string& output, const std::string& marker) {
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) {
        return "";
    }
    std::istringstream rest(output.substr(at + marker.size()));
    std::string word;
    rest >> word;
    return word;
}

// Leaks inside the X, GL and sound libraries are theirs (their stacks are
// often cut short, so that no suppression can name them); a leak whose
// stack passes through the game's own code is ours.
bool leaksOwnMemory(const std::string& output) {
    std::size_t block = output.find("ERROR: LeakSanitizer");
    while (block != std::string::npos) {
        const std::size_t end = output.find("\n\n", block + 1);
        const std::string text = output.substr(block, end == std::string::npos ? std::string::npos : end - block);
        if (text.find("leak of") != std::string::npos && text.find("kelvo::") != std::string::npos) {
            return true;
        }
        block = end == std::string::npos ? end : end + 2;
    }
    return false;
}

}  // namespace

ChildRun::ChildRun(std::string program, double timeoutSeconds)
    : program(std::move(program)), timeoutSeconds(timeoutSeconds) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/movra-fuzz-XXXXXX";
    if (mkdtemp(pattern.data())) {
        folder = pattern;
    }
}

ChildRun::~ChildRun() {
    for (const char* name : {"/script", "/progress", "/output"}) {
        std::remove((folder + name).c_str());
    }
    rmdir(folder.c_str());
}

ChildVerdict ChildRun::run(const std::vector<Step>& steps, bool quick) {
    ++count;
    const std::string script = folder + "/script";
    const std::string progress = folder + "/progress";
    const std::string output = folder + "/output";
    ChildVerdict verdict;
    if (folder.empty() || !writeScript(script, steps)) {
        verdict.failed = true;
        verdict.signature = "no scratch folder";
        return verdict;
    }
    std::remove(progress.c_str());
    std::string sanitizerOptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    if (quick) {
        sanitizerOptions += (sanitizerOptions.empty() ? "" : ":") + std::string("symbolize=0:detect_leaks=0");
    }
    std::string leakOptions = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
    leakOptions += (leakOptions.empty() ? "" : ":") + std::string("exitcode=") + std::to_string(sanitizerCode);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close(out);
        setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
        setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
        execl(program.c_str(), program.c_str(), "--replay", script.c_str(), "--progress", progress.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    bool timedOut = false;
    const int status = pid > 0 ? waitFor(pid, progress, timedOut) : -1;

    verdict.output = readFile(output);
    std::ifstream done(progress, std::ios::binary);
    std::int32_t last = -1;
    if (done.read(reinterpret_cast<char*>(&last), sizeof last)) {
        verdict.lastStep = last;
    }
    verdict.signature = signatureOf(status, timedOut, verdict.output);
    verdict.failed = !verdict.signature.empty();
    return verdict;
}

// A child that begins no new step within the time limit counts as hung and
// is killed. A busy machine slows every step alike, so only a stalled step
// counts, not the length of the whole script.
int ChildRun::waitFor(int pid, const std::string& progress, bool& timedOut) const {
    const auto limit = std::chrono::duration<double>(timeoutSeconds);
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::int32_t seen = -1;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        std::ifstream file(progress, std::ios::binary);
        std::int32_t step = -1;
        if (file.read(reinterpret_cast<char*>(&step), sizeof step) && step != seen) {
            seen = step;
            deadline = std::chrono::steady_clock::now() + limit;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status;
}

std::string ChildRun::signatureOf(int status, bool timedOut, const std::string& output) const {
    if (timedOut) {
        return "hang";
    }
    if (status == -1) {
        return "could not start a child";
    }
    const std::string sanitizer = wordAfter(output, "ERROR: AddressSanitizer:");
    if (!sanitizer.empty()) {
        return "AddressSanitizer " + sanitizer;
    }
    if (output.find("runtime error:") != std::string::npos) {
        return "UndefinedBehaviorSanitizer " + wordAfter(output, "runtime error:");
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    }
    if (output.find(leakCheckCrashed) != std::string::npos) {
        return leakCheckCrashedSignature;
    }
    const bool leakReport = output.find("ERROR: LeakSanitizer") != std::string::npos;
    if (leakReport && leaksOwnMemory(output)) {
        return "LeakSanitizer leak in the game";
    }
    const int code = WEXITSTATUS(status);
    if (leakReport && code == sanitizerCode) {
        return "";
    }
    if (code == brokenInvariantCode) {
        return "invariant " + wordAfter(output, "invariant broken:");
    }
    if (code == unjudgedCode) {
        const std::size_t at = output.find("unjudged:");
        return at == std::string::npos ? "unjudged" : output.substr(at, output.find('\n', at) - at);
    }
    return code == 0 ? "" : "exit code " + std::to_string(code);
}

}  // namespace kelvo::test
