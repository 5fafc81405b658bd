// Which modal loops run: the end of a session must know whether returning
// would go back into the code that opened a dialog.
#pragma once

namespace win::user {

// Held while a modal dialog or message box runs its own loop (session.cpp).
struct ModalLoopScope {
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

} // namespace win::user
