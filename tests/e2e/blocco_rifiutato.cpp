#include <cerrno>

// The program's start lock refused as a file system without locks refuses it; the linker puts this in
// place of flock (-Wl,--wrap=flock) for the program's own code only.
extern "C" int __wrap_flock(int, int) {
    errno = ENOLCK;
    return -1;
}
