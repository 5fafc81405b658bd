// A scratch Windows directory and config home for a fuzzing run, on a
// memory file system when there is one: every input is written to disk.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline std::string MakeScratchDirs() {
    struct stat st {};
    std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string root = base + "/tickwell-fuzz-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr)
        std::abort();
    std::string windows = root + "/windows";
    std::string config = root + "/config";
    ::setenv("TICKWELL_WINDIR", windows.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return root;
}

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
