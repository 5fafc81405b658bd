// "LISTBOX": a single-selection list, sorted with LBS_SORT, notifying
// LBN_SELCHANGE with LBS_NOTIFY when the user changes the selection.
#include "win/qt/controllistbox.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QString>

#include <algorithm>
#include <cstring>

#include "win/qt/accessiblecaption.h"
#include "win/qt/controlsupport.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace win::qt {

namespace {

using namespace win::ctl;

class TListBox : public QListWidget {
public:
    TListBox(HWND hwnd, DWORD style, QWidget* parent)
        : QListWidget(parent), Hwnd(hwnd), Style(style) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
        setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setUniformItemSizes(true);
        QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            if (Quiet == 0 && (Style & LBS_NOTIFY))
                NotifyParent(Hwnd, LBN_SELCHANGE);
        });
    }

    HWND Hwnd;
    DWORD Style;
    // Above zero while the program changes the list: those changes are
    // not the user's and notify nobody.
    int Quiet = 0;

    // The height of one entry in the list's font, as the list lays its
    // entries out: every entry has it.
    int RowHeight() {
        const bool probe = count() == 0;
        if (probe)
            addItem(QStringLiteral("X"));
        doItemsLayout();
        const int height = std::max(1, visualItemRect(item(0)).height());
        if (probe)
            delete takeItem(0);
        return height;
    }

    // Whole entries only, unless LBS_NOINTEGRALHEIGHT: the list shrinks to
    // the lines that fit, at least one.
    int IntegralHeight(int height) {
        // The style sets the frame only when it polishes the list.
        ensurePolished();
        const int frame = 2 * frameWidth();
        const int row = RowHeight();
        const int rows = std::max(1, (height - frame) / row);
        return frame + rows * row;
    }

    int Selected() const {
        const QList<QListWidgetItem*> items = selectedItems();
        return items.isEmpty() ? LB_ERR : row(items.first());
    }

    // A list with the focus shows it on an entry, the selected one or else
    // the first, as Windows draws its focus rectangle there; a screen
    // reader then says the entry. The toolkit does this only the first time.
    void focusInEvent(QFocusEvent* event) override {
        if (!currentIndex().isValid() && count() > 0 && event->reason() != Qt::MouseFocusReason)
            setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QListWidget::focusInEvent(event);
    }

    void Select(int index) {
        if (index < 0 || index >= count()) {
            clearSelection();
            setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            return;
        }
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    }
};

struct TQuiet {
    explicit TQuiet(TListBox* list) : List(list) { ++List->Quiet; }
    ~TQuiet() { --List->Quiet; }
    TListBox* List;
};

TListBox* ListOf(HWND hwnd) { return dynamic_cast<TListBox*>(WidgetOf(hwnd)); }

// The 16-bit programs pass -1 as 0xFFFF now and then.
int IndexArg(WPARAM wParam) {
    if (wParam == 0xFFFF)
        return -1;
    return static_cast<int>(static_cast<std::intptr_t>(wParam));
}

QString TextArg(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return QString::fromUtf8(text ? text : "");
}

// Sorted lists keep their entries in order without regard to case; an
// entry equal to others goes after them.
int SortedPosition(const QListWidget* list, const QString& text) {
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(list->item(mid)->text(), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The first entry that begins with `text` (case ignored), from the entry
// after `start` to the end and then from the first entry up to `start`.
int FindPrefix(const QListWidget* list, int start, const QString& text) {
    const int count = list->count();
    if (count == 0)
        return LB_ERR;
    if (start < -1 || start >= count)
        start = -1;
    for (int step = 1; step <= count; ++step) {
        const int i = (start + step) % count;
        if (list->item(i)->text().startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

// A user's move to another entry, from the keyboard or the mouse.
void UserSelect(TListBox* list, int index) {
    if (index < 0 || index >= list->count() || index == list->Selected())
        return;
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index));
}

} // namespace

QWidget* MakeListBox(const NativeCreate& create, QWidget* parent) {
    auto* list = new TListBox(create.Hwnd, create.Style, parent);
    SetUpControl(list, create);
    // A list has no text of its own: a screen reader calls it by the
    // caption of its group ("Font list").
    NameByCaption(list);
    return list;
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TListBox* list = ListOf(hwnd);
    if (!list)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case LB_ADDSTRING: {
        TQuiet quiet(list);
        const QString text = TextArg(lParam);
        const int at = (list->Style & LBS_SORT) ? SortedPosition(list, text) : list->count();
        list->insertItem(at, text);
        return at;
    }
    case LB_DELETESTRING: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= list->count())
            return LB_ERR;
        TQuiet quiet(list);
        // The selection stays on its entry, and goes with a deleted one;
        // the toolkit would hand it to a neighbour instead.
        const int selected = list->Selected();
        delete list->takeItem(index);
        list->Select(selected == index ? -1 : selected > index ? selected - 1 : selected);
        return list->count();
    }
    case LB_RESETCONTENT: {
        TQuiet quiet(list);
        list->clear();
        return 0;
    }
    case LB_SETCURSEL: {
        TQuiet quiet(list);
        const int index = IndexArg(wParam);
        list->Select(index);
        return index >= 0 && index < list->count() ? index : LB_ERR;
    }
    case LB_GETCURSEL:
        return list->Selected();
    case LB_GETTEXT: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= list->count())
            return LB_ERR;
        const QByteArray text = list->item(index)->text().toUtf8();
        if (char* buffer = reinterpret_cast<char*>(lParam))
            std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
        return text.size();
    }
    case LB_GETTEXTLEN: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= list->count())
            return LB_ERR;
        return list->item(index)->text().toUtf8().size();
    }
    case LB_GETCOUNT:
        return list->count();
    case LB_SELECTSTRING: {
        const int found = FindPrefix(list, IndexArg(wParam), TextArg(lParam));
        if (found != LB_ERR) {
            TQuiet quiet(list);
            list->Select(found);
        }
        return found;
    }
    case WM_CREATE:
        if (!(list->Style & LBS_NOINTEGRALHEIGHT)) {
            // Created by then in the dialog's font, which sets the lines.
            const int height = list->IntegralHeight(list->height());
            if (height != list->height())
                SetWindowPos(hwnd, nullptr, 0, 0, list->width(), height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case LB_GETITEMHEIGHT:
        return list->RowHeight();
    case LB_GETITEMRECT: {
        const int index = IndexArg(wParam);
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (index < 0 || index >= list->count() || !rect)
            return LB_ERR;
        list->doItemsLayout(); // a layout still pending would be out of date
        // The client area lies inside the border the window has (WS_BORDER).
        RECT outer{};
        RECT client{};
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        const QPoint border(((outer.right - outer.left) - client.right) / 2,
                            ((outer.bottom - outer.top) - client.bottom) / 2);
        const QRect item = list->visualItemRect(list->item(index))
                               .translated(list->viewport()->pos() - border);
        *rect = RECT{item.left(), item.top(), item.left() + item.width(),
                     item.top() + item.height()};
        return 1;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        if (list->isEnabled())
            if (QListWidgetItem* item = list->itemAt(LOWORD(DWORD(lParam)) - list->viewport()->x(),
                                                     HIWORD(DWORD(lParam)) - list->viewport()->y()))
                UserSelect(list, list->row(item));
        return 0;
    case WM_KEYDOWN:
        if (!list->isEnabled())
            return 0;
        if (wParam == VK_DOWN)
            UserSelect(list, list->Selected() == LB_ERR ? 0 : list->Selected() + 1);
        else if (wParam == VK_UP)
            UserSelect(list, list->Selected() == LB_ERR ? 0 : list->Selected() - 1);
        return 0;
    case WM_ENABLE:
        list->setEnabled(wParam != 0);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::qt
