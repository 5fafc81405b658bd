// The list widget: single selection, the user's changes told to USER.
#include <QFocusEvent>
#include <QListWidget>
#include <QString>

#include <algorithm>

#include "win/qt/accessiblecaption.h"
#include "win/qt/controlwidgets.h"
#include "win/toolkit/accessible.h"
#include "win/toolkit/nativeevents.h"
#include "win/windows.h"

namespace win::toolkit {

namespace {

class TListBox : public QListWidget {
public:
    TListBox(HWND hwnd, DWORD style, QWidget* parent) : QListWidget(parent), Hwnd(hwnd) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
        setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setUniformItemSizes(true);
        QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            if (Quiet == 0)
                win::user::NativeSelectionChanged(Hwnd);
        });
    }

    HWND Hwnd;
    // Above zero while the program changes the list: those changes are
    // not the user's and notify nobody.
    int Quiet = 0;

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

    int WholeLinesHeight(int height) {
        // The style sets the frame only when it polishes the list.
        ensurePolished();
        const int frame = 2 * frameWidth();
        const int row = RowHeight();
        const int rows = std::max(1, (height - frame) / row);
        return frame + rows * row;
    }

    // A list with the focus shows it on an entry, the selected one or else
    // the first, as Windows draws its focus rectangle there; a screen
    // reader then says the entry. The toolkit does this only the first time.
    void focusInEvent(QFocusEvent* event) override {
        if (!currentIndex().isValid() && count() > 0 && event->reason() != Qt::MouseFocusReason)
            setCurrentRow(std::max(0, Selected()), QItemSelectionModel::NoUpdate);
        QListWidget::focusInEvent(event);
    }

    // The toolkit tells a screen reader that the current entry of every
    // list is focused, with the focus in the list or not: a dialog with two
    // lists and a button would have three things focused. A list without
    // the focus has no current entry (the selection stays); it gets one
    // back with the focus.
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        if (!hasFocus() && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    int Selected() const {
        const QList<QListWidgetItem*> items = selectedItems();
        return items.isEmpty() ? -1 : row(items.first());
    }
};

struct TQuiet {
    explicit TQuiet(TListBox* list) : List(list) {
        if (List)
            ++List->Quiet;
    }
    ~TQuiet() {
        if (List)
            --List->Quiet;
    }
    TListBox* List;
};

TListBox* ListOf(HWND hwnd) { return dynamic_cast<TListBox*>(WidgetOf(hwnd)); }

QWidget* MakeListBox(const NativeCreate& create, QWidget* parent) {
    auto* list = new TListBox(create.Hwnd, create.Style, parent);
    SetUpControl(list, create);
    // A list has no text of its own: a screen reader calls it by the
    // caption of its group ("Font list").
    NameByCaption(list);
    return list;
}

} // namespace

const NativeFactory* ListWidgets() {
    static const NativeFactory factory{MakeListBox};
    return &factory;
}

int NativeListCount(HWND hwnd) {
    TListBox* list = ListOf(hwnd);
    return list ? list->count() : -1;
}

std::string NativeListText(HWND hwnd, int index) {
    TListBox* list = ListOf(hwnd);
    if (!list || index < 0 || index >= list->count())
        return {};
    return list->item(index)->text().toStdString();
}

void InsertNativeListItem(HWND hwnd, int index, const char* text) {
    if (TListBox* list = ListOf(hwnd)) {
        TQuiet quiet(list);
        list->insertItem(index, QString::fromUtf8(text ? text : ""));
    }
}

void RemoveNativeListItem(HWND hwnd, int index) {
    TListBox* list = ListOf(hwnd);
    if (!list || index < 0 || index >= list->count())
        return;
    TQuiet quiet(list);
    delete list->takeItem(index);
}

void ClearNativeList(HWND hwnd) {
    if (TListBox* list = ListOf(hwnd)) {
        TQuiet quiet(list);
        list->clear();
    }
}

int NativeListSelection(HWND hwnd) {
    TListBox* list = ListOf(hwnd);
    return list ? list->Selected() : -1;
}

void SelectNativeListItem(HWND hwnd, int index, bool byUser) {
    TListBox* list = ListOf(hwnd);
    if (!list)
        return;
    TQuiet quiet(byUser ? nullptr : list);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return;
    }
    // Only a list with the focus has a current entry (see focusOutEvent).
    if (list->hasFocus())
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
        list->selectionModel()->select(list->model()->index(index, 0),
                                       QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index));
}

int NativeListItemAt(HWND hwnd, int x, int y) {
    TListBox* list = ListOf(hwnd);
    if (!list)
        return -1;
    QListWidgetItem* item = list->itemAt(x - list->viewport()->x(), y - list->viewport()->y());
    return item ? list->row(item) : -1;
}

int NativeListRowHeight(HWND hwnd) {
    TListBox* list = ListOf(hwnd);
    if (!list)
        return 0;
    TQuiet quiet(list);
    return list->RowHeight();
}

int NativeListWholeLinesHeight(HWND hwnd, int height) {
    TListBox* list = ListOf(hwnd);
    if (!list)
        return height;
    TQuiet quiet(list);
    return list->WholeLinesHeight(height);
}

RECT NativeListItemRect(HWND hwnd, int index) {
    TListBox* list = ListOf(hwnd);
    if (!list || index < 0 || index >= list->count())
        return RECT{};
    list->doItemsLayout(); // a layout still pending would be out of date
    const QRect item = list->visualItemRect(list->item(index)).translated(list->viewport()->pos());
    return RECT{item.left(), item.top(), item.left() + item.width(), item.top() + item.height()};
}

bool SetNativeListItemAccessibleName(HWND hwnd, int index, const char* name) {
    TListBox* list = ListOf(hwnd);
    if (!list || index < 0 || index >= list->count())
        return false;
    const QString text = QString::fromUtf8(name);
    QListWidgetItem* item = list->item(index);
    if (item->data(Qt::AccessibleTextRole).toString() != text) {
        TQuiet quiet(list);
        item->setData(Qt::AccessibleTextRole, text.isEmpty() ? QVariant() : QVariant(text));
    }
    return true;
}

int CompareNativeText(const char* a, const char* b) {
    return QString::compare(QString::fromUtf8(a ? a : ""), QString::fromUtf8(b ? b : ""),
                            Qt::CaseInsensitive);
}

bool NativeTextStartsWith(const char* text, const char* prefix) {
    return QString::fromUtf8(text ? text : "")
        .startsWith(QString::fromUtf8(prefix ? prefix : ""), Qt::CaseInsensitive);
}

} // namespace win::toolkit
