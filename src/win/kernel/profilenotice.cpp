/*
 * Turns refusals into sentences and holds them until they are taken. Noting and taking lock the
 * same record, so they may run on different threads. Taking empties only the pending texts; the
 * pairs already told stay, which keeps a repeated refusal silent.
 */
#include "win/kernel/profilenotice.h"

#include <utility>

#include "win/kernel/noticerecord.h"

namespace win::kernel {

Notices& TheNotices() {
    // Never deleted, so a thread still noting a refusal while the process exits finds the record
    // intact.
    static auto* notices = new Notices;
    return *notices;
}

namespace {

std::string TextOf(const std::string& path, ProfileRefusal why) {
    switch (why) {
    case ProfileRefusal::ForeignLink:
        return path +
               " is a link that another user made in a directory everyone may write to. "
               "Tickwell does not follow it: it reads no settings from it and writes none to it.";
    case ProfileRefusal::NotAFile:
        return path +
               " is not a plain file. Tickwell reads no settings from it and writes none to it.";
    case ProfileRefusal::LockNotAFile:
        return path + " is not a plain file, so the file it locks cannot be written safely. "
                      "Tickwell writes nothing there until it is deleted.";
    }
    return path;
}

} // namespace

void NoteProfileRefusal(const std::string& path, ProfileRefusal why) {
    Notices& n = TheNotices();
    std::lock_guard lock(n.Mutex);
    // The same path with a different reason is a new pair and gets its own text.
    if (n.Told.insert({path, why}).second)
        n.Pending.push_back(TextOf(path, why));
}

std::vector<std::string> TakeProfileNotices() {
    Notices& n = TheNotices();
    std::lock_guard lock(n.Mutex);
    return std::exchange(n.Pending, {});
}

} // namespace win::kernel
