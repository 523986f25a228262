#pragma once

// Runs quelt-map as a child process exactly as a shell would: the arguments
// as bytes (any file name the system can hold, UTF-8 or not), stdout to a
// file of choice (such as /dev/full), optionally as the user nobody, and
// with the child's peak resident memory.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quelt::testing {

struct RawOutcome {
    int status = -1;  // the exit status, -1 when the child did not exit normally
    std::string out, err;
    long peakKilobytes = 0;  // the child's peak resident set size
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `scratch` is a folder for the captured output. `stdoutPath` replaces the
// captured stdout when given. `asNobody` drops to uid and gid 65534 first
// (the caller must be root).
inline RawOutcome RunRaw(const std::vector<std::string>& arguments, const std::string& scratch,
                         const char* stdoutPath = nullptr, bool asNobody = false) {
    const std::string outPath = scratch + "/.run-stdout", errPath = scratch + "/.run-stderr";
    std::vector<char*> argv;
    std::string program = QUELT_MAP_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int out = open(stdoutPath ? stdoutPath : outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        if (asNobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
        execv(argv[0], argv.data());
        _exit(127);
    }
    RawOutcome outcome;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = stdoutPath ? std::string() : ReadWhole(outPath);
    outcome.err = ReadWhole(errPath);
    outcome.peakKilobytes = usage.ru_maxrss;
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return outcome;
}

}  // namespace quelt::testing
