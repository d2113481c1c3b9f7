#pragma once

#include <string>
#include <vector>

#include "fuzz/Step.h"

namespace kelvo::test {

// The signature of a run whose leak check crashed at exit, after the
// script itself had held.
inline const char* const leakCheckCrashedSignature = "LeakSanitizer could not check";

// How a script fared in a child process: failed or not, and for a failure a
// signature (the broken invariant, the sanitizer's finding, the signal, or
// a hang) that tells one fault from another while a script is shrunk.
struct ChildVerdict {
    bool failed = false;
    std::string signature;
    // The child's own output: its report, or the sanitizer's.
    std::string output;
    // The last step the child began; the steps after it played no part.
    int lastStep = -1;
};

// Plays scripts in child processes of this program ("--replay"), so that a
// crash or a hang fails the script instead of the fuzzer, and so that every
// script starts from a freshly started game.
class ChildRun {
public:
    // timeoutSeconds: how long one step may take before the child counts as hung.
    ChildRun(std::string program, double timeoutSeconds);
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // quick leaves sanitizer reports unsymbolized and skips the leak check
    // at exit, which the shrinker's many runs do not need.
    ChildVerdict run(const std::vector<Step>& steps, bool quick);
    int runs() const { return count; }

private:
    int waitFor(int pid, const std::string& progress, bool& timedOut) const;
    std::string signatureOf(int status, bool timedOut, const std::string& output) const;

    std::string program;
    double timeoutSeconds;
    std::string folder;
    int count = 0;
};

}  // namespace kelvo::test
