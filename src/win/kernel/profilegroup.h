// Keeps one profile file locked across several writes, so that another
// process never reads or writes it in between: a placement written by two
// clocks closing at once is then one clock's, whole, never X from one and
// Y from the other. Each write still replaces the file atomically and
// reports its own result.
#pragma once

#include <memory>

#include "win/types.h"

namespace win::kernel {

class TProfileGroup {
public:
    explicit TProfileGroup(LPCSTR file);
    ~TProfileGroup();
    TProfileGroup(const TProfileGroup&) = delete;
    TProfileGroup& operator=(const TProfileGroup&) = delete;

private:
    struct TState;
    std::unique_ptr<TState> State_;
};

} // namespace win::kernel
