#include "win/qt/liveicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace win::toolkit {
namespace {

class PictureEngine final : public QIconEngine {
public:
    explicit PictureEngine(QPixmap picture) : Picture(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->drawPixmap(rect, Picture);
    }

    // The picture as it is where it fits; a size asked for that differs
    // gets a scaled copy, made for the caller and not kept.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size == Picture.size() || Picture.isNull())
            return Picture;
        return Picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return Picture.size().scaled(size, Qt::KeepAspectRatio).boundedTo(Picture.size());
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {Picture.size()}; }
    QIconEngine* clone() const override { return new PictureEngine(Picture); }
    QString key() const override { return QStringLiteral("tickwell-picture"); }

private:
    QPixmap Picture;
};

} // namespace

QIcon LiveIcon(const QImage& picture) {
    // A copy of its own: the picture may stand on pixels the caller
    // paints again.
    return QIcon(new PictureEngine(QPixmap::fromImage(picture.copy())));
}

} // namespace win::toolkit
