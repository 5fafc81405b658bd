// Renders the program's icon resource as PNG files for the icon theme:
//   tickwell-iconexport OUTDIR SIZE...
// writes OUTDIR/<size>x<size>/tickwell.png. The 16-colour original is scaled
// by whole pixels (no smoothing) so it stays as crisp as the window's icon;
// a size between two multiples is the next multiple up, smoothed down, which
// keeps the pixels even instead of doubling every other one.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "win/user/dialogtemplate.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const win::IconImage* icon = win::FindIconResource("ClockIcon");
    if (!icon) {
        std::fprintf(stderr, "no ClockIcon resource\n");
        return 1;
    }
    QImage image(icon->Width, icon->Height, QImage::Format_ARGB32);
    for (int y = 0; y < icon->Height; ++y)
        for (int x = 0; x < icon->Width; ++x) {
            std::size_t i = std::size_t(y) * icon->Width + x;
            bool clear = i < icon->Transparent.size() && icon->Transparent[i];
            std::uint32_t rgb = icon->Palette[icon->Indices[i] & 15];
            image.setPixel(x, y, clear ? 0u : (0xFF000000u | rgb));
        }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size <= 0)
            continue;
        QString dir = QString("%1/%2x%2").arg(argv[1]).arg(size);
        QDir().mkpath(dir);
        int whole = (size + icon->Width - 1) / icon->Width;
        QImage picture = image.scaled(icon->Width * whole, icon->Height * whole,
                                      Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (picture.width() != size)
            picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!picture.save(dir + "/tickwell.png")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
