// Writes `count` distinct keys into one profile file, one write each, and
// reports every write that returned TRUE on stdout (its number, a line
// each), so a test that kills it knows exactly which keys must have
// survived. A write may fail when another writer keeps the lock past the
// bound the layer waits: that one is said on stderr, the others go on, and
// the exit status is 1.
//   profile_writer FILE SECTION PREFIX COUNT
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "win/windows.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FILE SECTION PREFIX COUNT\n", argv[0]);
        return 2;
    }
    const char* file = argv[1];
    const char* section = argv[2];
    std::string prefix = argv[3];
    long count = std::strtol(argv[4], nullptr, 10);
    int status = 0;
    for (long i = 0; i < count; ++i) {
        std::string key = prefix + std::to_string(i);
        std::string value = "value of " + key;
        if (!WritePrivateProfileString(section, key.c_str(), value.c_str(), file)) {
            std::fprintf(stderr, "write of %s failed\n", key.c_str());
            status = 1;
            continue;
        }
        std::string ack = std::to_string(i) + "\n";
        if (::write(1, ack.data(), ack.size()) < 0)
            return 1;
    }
    return status;
}
