/*
 * Finds dialog templates by number; a registered one hides the resource of the same number until a
 * null registration removes it. Only pointers are kept, so a template must outlive its entry.
 */
#include "win/user/dialogtemplate.h"

#include <map>

namespace win {

namespace {

std::map<int, const DialogTemplate*>& TestTemplates() {
    static std::map<int, const DialogTemplate*> templates;
    return templates;
}

} // namespace

const DialogTemplate* LookupDialogTemplate(int id) {
    auto it = TestTemplates().find(id);
    if (it != TestTemplates().end())
        return it->second;
    return FindDialogResource(id);
}

void RegisterTestDialogTemplate(int id, const DialogTemplate* dialog) {
    if (dialog)
        TestTemplates()[id] = dialog;
    else
        TestTemplates().erase(id);
}

} // namespace win
