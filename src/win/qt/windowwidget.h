// The native side of a window of our own drawing: shows the record's
// retained image and hands input and geometry to USER.
#pragma once

#include <functional>

#include <QPoint>
#include <QWidget>

#include "win/types.h"

namespace win::toolkit {

class WindowWidget : public QWidget {
    Q_OBJECT
public:
    WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND Hwnd() const { return Hwnd_; }

    // The move with the pointer that the layer runs itself where the window
    // manager offers none.
    bool ManualMove = false;
    QPoint MoveGrab; // the pointer's offset from the frame's top-left corner

    // Re-reports the geometry later, for a window manager that reframes a
    // window some time after its decorations changed.
    void ReportGeometrySoon();
    void ReportGeometry();

    // Whether the window paints straight on the screen from its image,
    // with no backing store: see ChoosePaintOnScreen.
    bool PaintsOnScreen() const { return testAttribute(Qt::WA_PaintOnScreen); }

protected:
    bool event(QEvent* event) override;
    // None: a window that paints on the screen has no painter, its pixels
    // go to the X server from the image. Every other window paints into
    // its backing store, whose engine the toolkit finds without asking.
    QPaintEngine* paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Mouse(QMouseEvent* event, UINT message);
    void ChoosePaintOnScreen();
    HWND Hwnd_;
};

// Work the widgets hand to USER, run after the toolkit's event processing
// so that no window is destroyed inside its own event handler.
void Defer(std::function<void()> work);
void RunDeferred();
// The left button as our windows last saw it.
bool LeftButtonDown();
// A window has put its picture on the screen: what waited for the first
// frame may come now (nativewindow.cpp).
void WindowPictureShown();

} // namespace win::toolkit
