/*
 * Keeps one set of fast-path counters for every caller, created on first use.
 */
#include "win/qt/cachepolicy.h"

namespace win::qt {

FastPathCounts& FastPaths() {
    static FastPathCounts counts;
    return counts;
}

} // namespace win::qt
