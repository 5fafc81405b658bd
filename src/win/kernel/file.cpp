// _lopen and _lclose: a file opened for reading, as the program asks
// whether one is there.
#include "win/kernel/kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HFILE _lopen(LPCSTR path, int mode) {
    if (!path || mode != OF_READ)
        return HFILE_ERROR;
    // Non-blocking: a FIFO put where a file was expected must not hang the
    // clock; it is then refused as no regular file.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return HFILE_ERROR;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return HFILE_ERROR;
    }
    return fd;
}

HFILE _lclose(HFILE file) {
    return file >= 0 && close(file) == 0 ? 0 : HFILE_ERROR;
}
