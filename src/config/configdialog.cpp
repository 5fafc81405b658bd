#include "config/configdialog.h"

#include "autoload/autoload.h"
#include "win/commdlg/commdlg.h"
#include "win/user/accessible.h"
#include "win/windows.h"
#include "model/programinstance.h"

namespace {

// Control ids of dialog 402.
constexpr int IdAnalog = 301;
constexpr int IdDigital = 302;
constexpr int IdStayOnTop = 304;
constexpr int IdShowSeconds = 305;
constexpr int IdAutoLoad = 306;
constexpr int IdSavePosition = 307;
constexpr int IdHasTitle = 308;
constexpr int IdReset = 309;
constexpr int IdCustom = 310;
constexpr int IdColorBar = 311;
constexpr int IdColorList = 313;
constexpr int Id3D = 315;
constexpr int IdFontList = 316;

// The colour list by position. The last two entries of each face are the
// 3D colours, listed only while "3D Clock" is checked.
struct TColorEntry {
    LPCSTR Text;
    COLORREF TClockColors::*Color;
};

constexpr TColorEntry AnalogEntries[] = {
    {"Background", &TClockColors::Background},    {"Border Hilight", &TClockColors::Hilight},
    {"Border Shadow", &TClockColors::Shadow},     {"Face", &TClockColors::Face},
    {"Hour Mark", &TClockColors::HourMark},       {"Hour Hand", &TClockColors::HourHand},
    {"Minute Hand", &TClockColors::MinuteHand},   {"Second Hand", &TClockColors::SecondHand},
    {"Face Hilight", &TClockColors::FaceHilight}, {"Face Shadow", &TClockColors::FaceShadow},
};

constexpr TColorEntry DigitalEntries[] = {
    {"Numbers", &TClockColors::Numbers},
    {"Background", &TClockColors::Background},
    {"Border Hilight", &TClockColors::Hilight},
    {"Border Shadow", &TClockColors::Shadow},
    {"Numbers Hilight", &TClockColors::TextHilight},
    {"Numbers Shadow", &TClockColors::TextShadow},
};

// A face's entries; Plain of them are listed without 3D, the pair after them with it.
struct TColorTable {
    const TColorEntry* Entries;
    int Plain;
};

TColorTable TableOf(bool analog) {
    return analog ? TColorTable{AnalogEntries, 8} : TColorTable{DigitalEntries, 4};
}

bool IsChecked(TDialog* dialog, int id) {
    return dialog->SendDlgItemMsg(id, BM_GETCHECK, 0, 0) != 0;
}

void AddColorEntries(TDialog* dialog, const TColorTable& table, int first, int last) {
    for (int i = first; i < last; ++i)
        dialog->SendDlgItemMsg(IdColorList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(table.Entries[i].Text));
}

void AddThreeDEntries(TDialog* dialog, const TColorTable& table) {
    AddColorEntries(dialog, table, table.Plain, table.Plain + 2);
}

void ListFace(TDialog* dialog, bool analog, bool threeD) {
    const TColorTable table = TableOf(analog);
    AddColorEntries(dialog, table, 0, table.Plain);
    if (threeD)
        AddThreeDEntries(dialog, table);
}

// Each colour entry is read with the colour it holds ("Background, light
// grey"), so that moving through the list says what the bar beside it
// shows; the list still shows the entry's name alone.
void NameColorEntries(TConfigDialog* dialog) {
    HWND list = GetDlgItem(dialog->HWindow, IdColorList);
    const TColorTable table = TableOf(IsChecked(dialog, IdAnalog));
    const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && i < table.Plain + 2; ++i)
        SetListItemAccessibleColor(list, i, dialog->WorkColors.*table.Entries[i].Color);
}

void EnableFontList(TDialog* dialog, BOOL enable) {
    EnableWindow(GetDlgItem(dialog->HWindow, IdFontList), enable);
}

// A face button's click: the list anew for that face (the selection goes
// with the old entries), and the font list for the digital face only.
void SwitchFace(TDialog* dialog, bool analog) {
    dialog->SendDlgItemMsg(IdColorList, LB_RESETCONTENT, 0, 0);
    ListFace(dialog, analog, IsChecked(dialog, Id3D));
    EnableFontList(dialog, analog ? FALSE : TRUE);
}

// The colour entry behind a list position, by the face button that is
// checked; null for a position the face does not have (LB_ERR among them).
COLORREF* ColorAt(TConfigDialog* dialog, LRESULT position) {
    const TColorTable table = TableOf(IsChecked(dialog, IdAnalog));
    if (position < 0 || position >= table.Plain + 2)
        return nullptr;
    return &(dialog->WorkColors.*table.Entries[position].Color);
}

} // namespace

TConfigDialog::TConfigDialog(TWindowsObject* parent, int resourceId, TClockSettings* settings)
    : TDialog(parent, resourceId) {
    Settings = settings;
    ColorBar = new TColorBar(this, IdColorBar);
    ColorBar->SetColor(0);
    WorkColors = ClockColors;
}

// The colour bar is one of the dialog's children, which the framework
// deletes with the dialog.
TConfigDialog::~TConfigDialog() = default;

void TConfigDialog::SetupWindow() {
    TDialog::SetupWindow();

    // Anything but the analog face (a hand-edited "Type") is shown as the
    // digital one, which is what every response and "Ok" take it for.
    const bool analog = Settings->FaceType == 1;
    SendDlgItemMsg(analog ? IdAnalog : IdDigital, BM_SETCHECK, 1, 0);
    EnableFontList(this, analog ? FALSE : TRUE);

    // A hand-edited flag other than 0 or 1 is on for the rest of the
    // program, so the box shows it checked.
    const struct {
        int Id;
        short Value;
    } options[] = {
        {IdHasTitle, Settings->HasTitle},
        {IdStayOnTop, Settings->StayOnTop},
        {Id3D, Settings->ThreeD},
        {IdAutoLoad, Settings->AutoLoad},
        {IdShowSeconds, Settings->ShowSeconds},
        {IdSavePosition, Settings->SavePosition},
    };
    for (const auto& option : options)
        SendDlgItemMsg(option.Id, BM_SETCHECK, option.Value != 0 ? 1 : 0, 0);

    ListFace(this, analog, Settings->ThreeD != 0);
    NameColorEntries(this);

    HDC dc = GetDC(HWindow);
    FARPROC callback = MakeProcInstance(reinterpret_cast<FARPROC>(&ADDFONTS), ProgramInstance());
    EnumFontFamilies(dc, nullptr, reinterpret_cast<FONTENUMPROC>(callback),
                     reinterpret_cast<LPARAM>(GetDlgItem(HWindow, IdFontList)));
    FreeProcInstance(callback);
    ReleaseDC(HWindow, dc);

    // Start index 0: the search begins after the first entry and wraps.
    SendDlgItemMsg(IdFontList, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(TypeFace));
}

int ADDFONTS(const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int fontType, LPARAM data) {
    // The whole handle travels in the user data; a 16-bit handle would not
    // survive the trip on this platform.
    HWND list = reinterpret_cast<HWND>(data);
    LPCSTR name = (fontType & TRUETYPE_FONTTYPE) ? font->elfFullName : font->elfLogFont.lfFaceName;
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return 1;
}

void TConfigDialog::HandleDigital(RTMessage) {
    SwitchFace(this, false);
    NameColorEntries(this);
}

void TConfigDialog::HandleAnalog(RTMessage) {
    SwitchFace(this, true);
    NameColorEntries(this);
}

// Deleting the first 3D position twice takes the pair away when it is
// there and does nothing when it is not; then it comes back if wanted.
void TConfigDialog::Handle3D(RTMessage) {
    const TColorTable table = TableOf(IsChecked(this, IdAnalog));
    SendDlgItemMsg(IdColorList, LB_DELETESTRING, table.Plain, 0);
    SendDlgItemMsg(IdColorList, LB_DELETESTRING, table.Plain, 0);
    if (IsChecked(this, Id3D))
        AddThreeDEntries(this, table);
    NameColorEntries(this);
}

void TConfigDialog::HandleColorList(RTMessage msg) {
    if (msg.WP_Hi() != LBN_SELCHANGE)
        return;
    if (COLORREF* color = ColorAt(this, SendDlgItemMsg(IdColorList, LB_GETCURSEL, 0, 0)))
        ColorBar->SetColor(*color);
}

void TConfigDialog::HandleReset(RTMessage) {
    WorkColors = DefaultClockColors;
    SendDlgItemMsg(IdColorList, LB_SETCURSEL, 0, 0);
    ColorBar->SetColor(IsChecked(this, IdAnalog) ? WorkColors.Background : WorkColors.Numbers);
    NameColorEntries(this);
}

void TConfigDialog::HandleCustom(RTMessage) {
    // Fresh every time: custom colours of an earlier choice are not kept.
    COLORREF customColors[16];
    for (COLORREF& custom : customColors)
        custom = 0xFFFFFF;

    CHOOSECOLOR choose{};
    choose.lStructSize = sizeof(CHOOSECOLOR);
    choose.hwndOwner = HWindow;
    choose.rgbResult = ColorBar->GetColor();
    choose.lpCustColors = customColors;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&choose))
        return;

    if (COLORREF* color = ColorAt(this, SendDlgItemMsg(IdColorList, LB_GETCURSEL, 0, 0)))
        *color = choose.rgbResult;
    ColorBar->SetColor(choose.rgbResult);
    NameColorEntries(this);
}

BOOL TConfigDialog::CanClose() {
    if (!TDialog::CanClose())
        return FALSE;

    auto flag = [this](int id) -> short { return IsChecked(this, id) ? 1 : 0; };
    Settings->StayOnTop = flag(IdStayOnTop);
    Settings->ThreeD = flag(Id3D);
    Settings->HasTitle = flag(IdHasTitle);
    Settings->AutoLoad = flag(IdAutoLoad);
    Settings->ShowSeconds = flag(IdShowSeconds);
    Settings->SavePosition = flag(IdSavePosition);

    if (IsChecked(this, IdAnalog))
        Settings->FaceType = 1;
    else if (IsChecked(this, IdDigital))
        Settings->FaceType = 2;

    ClockColors = WorkColors;

    char faceName[TypeFaceSize] = {};
    LPCSTR chosenFace = nullptr;
    const LRESULT selected = SendDlgItemMsg(IdFontList, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR &&
        SendDlgItemMsg(IdFontList, LB_GETTEXTLEN, selected, 0) < TypeFaceSize) {
        SendDlgItemMsg(IdFontList, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(faceName));
        chosenFace = faceName;
    }

    // The load line goes first and TIKWEL.INI after it; the two files are
    // independent of each other.
    SetAutoLoad(Settings->AutoLoad == 1, ProgramInstance());
    // What holds now, which is not what was asked when the change failed.
    Settings->AutoLoad = IsAutoLoadOn(ProgramInstance());
    SaveClockSettings(chosenFace);
    return TRUE;
}

// clang-format off
DEFINE_RESPONSE_TABLE(TConfigDialog, TDialog,
    CHILD_RESPONSE(IdDigital, &TConfigDialog::HandleDigital),
    CHILD_RESPONSE(IdAnalog, &TConfigDialog::HandleAnalog),
    CHILD_RESPONSE(Id3D, &TConfigDialog::Handle3D),
    CHILD_RESPONSE(IdCustom, &TConfigDialog::HandleCustom),
    CHILD_RESPONSE(IdReset, &TConfigDialog::HandleReset),
    CHILD_RESPONSE(IdColorList, &TConfigDialog::HandleColorList));
// clang-format on
