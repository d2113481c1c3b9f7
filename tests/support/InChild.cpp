/*
 * Forks, runs the work in the child and brings its returned text back through a pipe; a child that
 * is killed or exits non-zero fails the test.
 */
#include "support/InChild.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace kelvo::test {

std::string inChild(const std::function<std::string()>& work, unsigned timeLimitSeconds) {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(timeLimitSeconds);
        const std::string said = work();
        for (std::size_t done = 0; done < said.size();) {
            const ssize_t count = write(ends[1], said.data() + done, said.size() - done);
            if (count <= 0) {
                _exit(2);
            }
            done += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    // The parent must give up its own write end, or read would never report end of file once the
    // child is gone.
    close(ends[1]);
    std::string said;
    char buffer[4096];
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, since a child with more text than the pipe holds
    // blocks in write until someone reads.
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "the child hung" : "the child failed: ")
        << status;
    return said;
}

}  // namespace kelvo::test
