// The yardstick for what a tick costs a Qt program: a Qt widgets window that
// shows the time with seconds, written the plain way (a timer, update() of
// what changed, a QPainter in paintEvent). The clock's own CPU is held
// against it as well as against xclock: xclock draws through Xt and the X
// server's own text, with no toolkit loop or backing store in between.
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

class Clock : public QWidget {
public:
    Clock() {
        setWindowTitle("QtClock");
        setAttribute(Qt::WA_OpaquePaintEvent);
        font_.setPixelSize(16);
        text_ = Now();
        Arm();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(192, 192, 192));
        painter.setFont(font_);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    static QString Now() { return QTime::currentTime().toString("hh:mm:ss"); }

    // Just past each second boundary, where the clock's own timer fires.
    void Arm() {
        QTimer::singleShot(1003 - QTime::currentTime().msec(), Qt::PreciseTimer, this, [this] {
            const QString was = text_;
            text_ = Now();
            if (was.left(6) != text_.left(6)) {
                update();
            } else {
                // Only the seconds changed: repaint their box, as the clock
                // pushes only the digits that changed.
                const QFontMetrics fm(font_);
                const int whole = fm.horizontalAdvance(text_);
                const int left = (width() - whole) / 2 + fm.horizontalAdvance(text_.left(6));
                const int top = (height() - fm.height()) / 2;
                update(QRect(left - 1, top, (width() + whole) / 2 - left + 2, fm.height()));
            }
            Arm();
        });
    }

    QFont font_;
    QString text_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Clock clock;
    clock.resize(100, 100);
    clock.show();
    return app.exec();
}
