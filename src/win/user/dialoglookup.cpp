/*
 * Finds the template for a dialog number, letting an entry in a shared map hide the program's own
 * resource.
 */
#include "win/user/dialogtemplate.h"

#include "win/user/windowops.h"

namespace win {

namespace user {

std::map<int, const DialogTemplate*>& TestTemplates() {
    // Built on first use, so even static initialisers can fill it.
    static std::map<int, const DialogTemplate*> templates;
    return templates;
}

} // namespace user

const DialogTemplate* LookupDialogTemplate(int id) {
    auto it = user::TestTemplates().find(id);
    if (it != user::TestTemplates().end())
        return it->second;
    return FindDialogResource(id);
}

} // namespace win
