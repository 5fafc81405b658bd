// The profile notices kept between a refusal and the loop that tells it:
// profilenotice.cpp notes and takes them, the tests' library starts them
// over. Noted by a profile call on whatever thread made it (check.h),
// taken by the message loop.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "win/kernel/profilenotice.h"

namespace win::kernel {

struct Notices {
    std::mutex Mutex;
    std::set<std::pair<std::string, ProfileRefusal>> Told; // each told once
    std::vector<std::string> Pending;                      // not told yet
};
Notices& TheNotices();

} // namespace win::kernel
