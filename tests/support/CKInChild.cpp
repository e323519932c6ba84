/*
 * Forks a child that runs body and writes its result into a pipe. The parent reads the pipe to its
 * end and then waits for the child, keeping the text only when the child exited with status 0.
 */
#include "tests/support/CKInChild.h"

#include <sys/wait.h>
#include <unistd.h>

std::optional<std::string> CKInChild(const std::function<std::string()>& body)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        // The child never returns into the test: whatever happens, it exits.
        close(out[0]);
        try {
            const std::string result = body();
            _exit(write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size()) ? 0 : 1);
        } catch (...) {
            _exit(1);
        }
    }
    // Without closing this write end, read would never see end of file.
    close(out[1]);
    std::string result;
    char buffer[4096];
    // Draining the pipe before waitpid keeps a large result from blocking the child in write.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
