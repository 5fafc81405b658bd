// The yardstick for the clock's memory and start-up: a Qt widgets window of
// the same size that shows nothing but its background.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare");
    window.resize(100, 100);
    window.show();
    return app.exec();
}
