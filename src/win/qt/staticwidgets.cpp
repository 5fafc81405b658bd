// The widgets of "STATIC" texts and icons and BWCC's "BorShade" boxes and
// lines, and what every control widget shows of its text and state.
#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cstring>

#include "win/qt/accessiblecaption.h"
#include "win/qt/controlwidgets.h"
#include "win/windows.h"

namespace win::toolkit {

namespace {

constexpr int IconPixels = 32;

// "&Font:" shows F underlined; "&&" is an ampersand.
QString LabelMarkup(const char* text) {
    const QString plain = QString::fromUtf8(text ? text : "");
    QString markup;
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

void SetLabelText(QLabel* label, const char* text) {
    label->setTextFormat(Qt::RichText);
    label->setText(LabelMarkup(text));
}

// A shade: a recessed group, or a dip (sunken) or bump (raised) line. A
// group is a sunken panel over the whole rectangle, with its title inside
// it, top left. Dialogs made for it leave a strip at the top for the title
// and draw a line under it; a toolkit group box would put the title above
// its frame, on that line.
class TShade : public QFrame {
public:
    TShade(const QString& title, QWidget* parent) : QFrame(parent), Title(title) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

    bool Group = true;
    QString Title;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (!Group || Title.isEmpty())
            return;
        // Inside the frame by about half a character.
        const int inset = std::max(2, fontMetrics().averageCharWidth() / 2);
        QPainter painter(this);
        style()->drawItemText(&painter, rect().adjusted(inset, 2, -inset, -2),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), Title, QPalette::WindowText);
    }
};

QWidget* MakeStatic(const NativeCreate& create, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    NativeCreate placed = create;
    if ((create.Style & 0x0F) == SS_ICON) {
        // An icon control takes the icon's size, as on Windows; its
        // procedure hands it the picture.
        placed.Width = IconPixels;
        placed.Height = IconPixels;
    } else {
        SetLabelText(label, create.Text);
        label->setWordWrap((create.Style & 0x0F) != 0xC); // SS_LEFTNOWORDWRAP
        label->setAlignment(((create.Style & 0x0F) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
    }
    SetUpControl(label, placed);
    return label;
}

QWidget* MakeShade(const NativeCreate& create, QWidget* parent) {
    auto* shade = new TShade(QString::fromUtf8(create.Text ? create.Text : ""), parent);
    shade->setFocusPolicy(Qt::NoFocus);
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    shade->setProperty(ShadeProperty, shade->Title);
    shade->setProperty(ShadeLineProperty, false); // until its procedure says it is a line
    SetUpControl(shade, create);
    return shade;
}

} // namespace

const NativeFactory* LabelWidgets() {
    static const NativeFactory factory{MakeStatic};
    return &factory;
}

const NativeFactory* ShadeWidgets() {
    static const NativeFactory factory{MakeShade};
    return &factory;
}

void SetNativeShade(HWND hwnd, NativeShade look) {
    auto* shade = dynamic_cast<TShade*>(WidgetOf(hwnd));
    if (!shade || look == NativeShade::Group)
        return;
    const bool horizontal = look == NativeShade::HorizontalDip || look == NativeShade::HorizontalBump;
    const bool dip = look == NativeShade::HorizontalDip || look == NativeShade::VerticalDip;
    shade->Group = false;
    shade->Title.clear();
    shade->setProperty(ShadeLineProperty, true);
    shade->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    shade->setFrameShadow(dip ? QFrame::Sunken : QFrame::Raised);
}

void SetNativeLabelImage(HWND hwnd, const std::uint32_t* argb, int width, int height) {
    auto* label = qobject_cast<QLabel*>(WidgetOf(hwnd));
    if (!label)
        return;
    if (!argb || width <= 0 || height <= 0) {
        label->setPixmap(QPixmap());
        return;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), argb + std::size_t(y) * width, std::size_t(width) * 4);
    label->setPixmap(QPixmap::fromImage(image.scaled(IconPixels, IconPixels)));
}

void SetNativeControlText(HWND hwnd, const char* text) {
    QWidget* widget = WidgetOf(hwnd);
    const QString plain = QString::fromUtf8(text ? text : "");
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(plain);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(plain);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        SetLabelText(label, text);
    else if (auto* shade = dynamic_cast<TShade*>(widget); shade && shade->Group) {
        shade->Title = plain;
        shade->setProperty(ShadeProperty, shade->Title);
        shade->update();
    }
}

void EnableNativeControl(HWND hwnd, bool enabled) {
    if (QWidget* widget = WidgetOf(hwnd))
        widget->setEnabled(enabled);
}

NativeSize NativeControlSize(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    return widget ? NativeSize{widget->width(), widget->height()} : NativeSize{};
}

bool NativeControlEnabled(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    return widget && widget->isEnabled();
}

} // namespace win::toolkit
