/*
 * Runs dialogs built from templates, modeless through Create or modal through Execute. Both
 * publish the object in a creation scope, so that OwlDialogProc can attach it on the dialog's
 * first message and call SetupWindow on WM_INITDIALOG. Ok, Cancel and Destroy all end in
 * CloseWindow(int), where IsModal decides how the dialog is taken down.
 */
#include "win/owl/owl.h"

#include "win/owl/owlproc.h"
#include "win/user/dialogtemplate.h"
#include "win/windows.h"

DEFINE_RESPONSE_TABLE(TDialog, TWindowsObject,
    CHILD_RESPONSE(IDOK, &TDialog::Ok),
    CHILD_RESPONSE(IDCANCEL, &TDialog::Cancel));

namespace {

HINSTANCE InstanceOf(const TWindowsObject* object) {
    TApplication* app = object->GetApplication();
    return app && app->hInstance ? app->hInstance : GetCurrentInstance();
}

} // namespace

TDialog::TDialog(TWindowsObject* parent, int resourceId)
    : TWindowsObject(parent), ResourceId(resourceId) {}

TDialog::~TDialog() = default;

LPCSTR TDialog::GetClassName() {
    const win::DialogTemplate* dialog = win::LookupDialogTemplate(ResourceId);
    return dialog && dialog->ClassName ? dialog->ClassName : "#32770";
}

// Modeless.
BOOL TDialog::Create() {
    if (HWindow)
        return TRUE;
    IsModal = FALSE;
    win::owl::RegisterChildClasses(this);
    HWND hwnd;
    {
        // Messages arrive before the creation call returns, so the scope has to surround it;
        // otherwise the procedure would find no object for the window.
        win::owl::TCreationScope scope(this);
        hwnd = CreateDialogParam(InstanceOf(this), MAKEINTRESOURCE(ResourceId),
                                 Parent ? Parent->HWindow : nullptr, win::owl::OwlDialogProc,
                                 reinterpret_cast<LPARAM>(this));
    }
    return win::owl::AdoptCreatedWindow(this, hwnd);
}

int TDialog::Execute() {
    // Set before the call, because a response can close the dialog while DialogBoxParam is still
    // running, and CloseWindow must then choose EndDialog.
    IsModal = TRUE;
    win::owl::RegisterChildClasses(this);
    int result;
    {
        win::owl::TCreationScope scope(this);
        result = DialogBoxParam(InstanceOf(this), MAKEINTRESOURCE(ResourceId),
                                Parent ? Parent->HWindow : nullptr, win::owl::OwlDialogProc,
                                reinterpret_cast<LPARAM>(this));
    }
    IsModal = FALSE;
    return result;
}

// The template's controls exist by now; child objects that were not made
// by their own class's procedure are bound to them by id.
void TDialog::SetupWindow() {
    // Binding comes before the base call, which creates a window for each child still without one
    // unless it is marked as coming from a template. An id of -1 is GetId's default and means
    // none.
    for (TWindowsObject* child : Children())
        if (!child->HWindow && child->GetId() != -1)
            if (HWND control = GetDlgItem(HWindow, child->GetId()))
                child->Attach(control);
    TWindowsObject::SetupWindow();
}

void TDialog::CloseWindow(int result) {
    if (!HWindow)
        return;
    // EndDialog makes DialogBoxParam return the result to Execute; a modeless dialog has no
    // waiting caller, so its result is dropped.
    if (IsModal)
        EndDialog(HWindow, result);
    else
        DestroyWindow(HWindow);
}

void TDialog::Destroy() { CloseWindow(IDCANCEL); }

void TDialog::Ok(RTMessage) {
    if (CanClose())
        CloseWindow(IDOK);
}

void TDialog::Cancel(RTMessage) { CloseWindow(IDCANCEL); }

LRESULT TDialog::SendDlgItemMsg(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return HWindow ? SendDlgItemMessage(HWindow, id, message, wParam, lParam) : 0;
}

void TDialog::DefWndProc(RTMessage msg) {
    DefaultCalled_ = true;
    msg.Result = 0;
}

// Enter and Esc may name IDOK and IDCANCEL when the dialog has no such
// button; they are the dialog's own commands all the same.
void TDialog::WMCommand(RTMessage msg) {
    const WORD id = msg.WP_Lo();
    // The base sends a command with LParam 0 to DefCommandProc without consulting the child-id
    // table, so Ok and Cancel are called directly here.
    if (msg.LParam == 0 && (id == IDOK || id == IDCANCEL)) {
        if (id == IDOK)
            Ok(msg);
        else
            Cancel(msg);
        return;
    }
    TWindowsObject::WMCommand(msg);
}

void TDialog::WMClose(RTMessage msg) { Cancel(msg); }
