// What tests see of the open popup menu.
#pragma once

#include <string>
#include <vector>

namespace win::toolkit {

struct PopupItem {
    std::string Text;
    bool Separator = false;
    bool Enabled = true;
};
// Empty when no popup is open.
std::vector<PopupItem> OpenPopupItems();
// Chooses an entry as the user would; false when there is none to choose.
bool TriggerOpenPopupItem(int position);
void CloseOpenPopup();

// Message boxes answer themselves at once (the box is still shown).
void SetMessageBoxAutoAnswer(bool on);

// Closes an open colour chooser as its Cancel button would; false when
// none is open.
bool CancelColorDialog();

} // namespace win::toolkit
