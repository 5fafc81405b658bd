/*
 * Holds the one set of fast-path counts that callers share.
 */
#include "win/qt/cachepolicy.h"

namespace win::toolkit {

FastPathCounts& FastPaths() {
    static FastPathCounts counts;
    return counts;
}

} // namespace win::toolkit
