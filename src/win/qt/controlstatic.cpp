/*
 * Builds the widgets behind static texts, icons and shades, and carries out the messages sent to
 * them later. A factory picks the widget and its look from the low four bits of the style, fills
 * it from the creation text and hands it to SetUpControl for geometry, state and key handling. The
 * window procedures find that widget again through its HWND and change it in place. Labels take
 * their text or icon through the same helpers at creation and on WM_SETTEXT, so both give the same
 * result.
 */
#include "win/qt/controlstatic.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

#include "win/bwcc/bwcc.h"
#include "win/qt/accessiblecaption.h"
#include "win/qt/controlsupport.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogtemplate.h"
#include "win/windows.h"

namespace win::qt {

namespace {

using namespace win::ctl;

constexpr int IconPixels = 32;

// "&Font:" shows F underlined; "&&" is an ampersand.
QString LabelMarkup(const char* text) {
    const QString plain = QString::fromUtf8(text ? text : "");
    QString markup;
    // An ampersand at the very end has nothing to underline, so it falls through and is shown as
    // itself: "A&" stays "A&".
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == u'&' && i + 1 < plain.size()) {
            ++i;
            if (plain[i] == u'&')
                markup += QStringLiteral("&amp;");
            else
                markup += QStringLiteral("<u>") + QString(plain[i]).toHtmlEscaped() +
                          QStringLiteral("</u>");
            continue;
        }
        markup += QString(plain[i]).toHtmlEscaped();
    }
    return markup;
}

QPixmap IconPixmap(const char* name) {
    const win::IconImage* icon = name ? win::FindIconResource(name) : nullptr;
    // The null pixmap returned here leaves the label without a picture.
    if (!icon || icon->Width <= 0 || icon->Height <= 0)
        return {};
    QImage image(icon->Width, icon->Height, QImage::Format_ARGB32);
    for (int y = 0; y < icon->Height; ++y)
        for (int x = 0; x < icon->Width; ++x) {
            // Pixels lie row by row: in an icon 32 wide, x = 3, y = 2 is entry 2 * 32 + 3 = 67. A
            // mask that ends early counts as opaque, and missing colour data as palette entry 0.
            const size_t i = size_t(y) * icon->Width + x;
            const bool clear = i < icon->Transparent.size() && icon->Transparent[i];
            const std::uint8_t index = i < icon->Indices.size() ? icon->Indices[i] & 0x0F : 0;
            image.setPixel(x, y, clear ? 0u : (0xFF000000u | icon->Palette[index]));
        }
    // Scaling ignores the aspect ratio, so a 16 by 32 icon is stretched to the full square.
    return QPixmap::fromImage(image.scaled(IconPixels, IconPixels));
}

void SetLabelText(QLabel* label, const char* text) {
    // Set explicitly because the markup may hold an escaped ampersand and no tag, which the
    // label's own detection could take for plain text and show in escaped form.
    label->setTextFormat(Qt::RichText);
    label->setText(LabelMarkup(text));
}

// A group shade: a sunken panel over the whole rectangle, with its title
// inside it, top left. Dialogs made for it leave a strip at the top for the
// title and draw a line under it; a toolkit group box would put the title
// above its frame, on that line.
class TShadeGroup : public QFrame {
public:
    TShadeGroup(const QString& title, QWidget* parent) : QFrame(parent), Title(title) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

    // Read at each paint, so a change shows only after update().
    QString Title;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (Title.isEmpty())
            return;
        // Inside the frame by about half a character.
        const int inset = std::max(2, fontMetrics().averageCharWidth() / 2);
        QPainter painter(this);
        // TextShowMnemonic makes the style handle the ampersands, so the title is kept raw, unlike
        // a label's text.
        style()->drawItemText(&painter, rect().adjusted(inset, 2, -inset, -2),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), Title, QPalette::WindowText);
    }
};

} // namespace

QWidget* MakeStatic(const NativeCreate& create, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    NativeCreate placed = create;
    if ((create.Style & 0x0F) == SS_ICON) {
        // An icon control takes the icon's size, as on Windows.
        label->setPixmap(IconPixmap(create.Text));
        placed.Width = IconPixels;
        placed.Height = IconPixels;
    } else {
        SetLabelText(label, create.Text);
        label->setWordWrap((create.Style & 0x0F) != 0xC); // SS_LEFTNOWORDWRAP
        label->setAlignment(((create.Style & 0x0F) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
    }
    // Comes last, since it may show the widget, and takes the copy so that an icon's fixed size
    // replaces the requested one.
    SetUpControl(label, placed);
    return label;
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* label = qobject_cast<QLabel*>(WidgetOf(hwnd));
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT:
        if (label) {
            const char* text = reinterpret_cast<const char*>(lParam);
            // The window's current style decides whether the string names an icon or is the text
            // itself.
            if ((GetWindowLong(hwnd, GWL_STYLE) & 0x0F) == SS_ICON)
                label->setPixmap(IconPixmap(text));
            else
                SetLabelText(label, text);
        }
        break;
    case WM_ENABLE:
        if (label)
            label->setEnabled(wParam != 0);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// BWCC's shades: a recessed group box (with its title, if any), and dips
// (sunken) and bumps (raised) as horizontal or vertical lines.
QWidget* MakeShade(const NativeCreate& create, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (create.Style & 0x0F) {
    case BSS_HDIP:
    case BSS_VDIP:
    case BSS_HBUMP:
    case BSS_VBUMP: {
        const DWORD kind = create.Style & 0x0F;
        auto* line = new QFrame(parent);
        line->setFrameShape(kind == BSS_HDIP || kind == BSS_HBUMP ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(kind == BSS_HDIP || kind == BSS_VDIP ? QFrame::Sunken : QFrame::Raised);
        widget = line;
        break;
    }
    default:
        widget = new TShadeGroup(QString::fromUtf8(create.Text ? create.Text : ""), parent);
        break;
    }
    widget->setFocusPolicy(Qt::NoFocus);
    // A shade can cover the area of other controls, so clicks must pass through it to them.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setProperty(ShadeProperty, QString::fromUtf8(create.Text ? create.Text : ""));
    // True for the lines and false for a group. TShadeGroup has no Q_OBJECT, hence dynamic_cast
    // and not qobject_cast.
    widget->setProperty(ShadeLineProperty, dynamic_cast<TShadeGroup*>(widget) == nullptr);
    SetUpControl(widget, create);
    return widget;
}

LRESULT ShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT:
        // The cast fails for a line, which has no title to change; the message still reaches
        // DefWindowProc.
        if (auto* group = dynamic_cast<TShadeGroup*>(WidgetOf(hwnd))) {
            const char* text = reinterpret_cast<const char*>(lParam);
            group->Title = QString::fromUtf8(text ? text : "");
            // The property repeats the title and has to change with it.
            group->setProperty(ShadeProperty, group->Title);
            group->update();
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::qt
