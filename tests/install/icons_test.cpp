// The icon theme's PNGs are the program's own 32 x 32 icon resource: every
// size there, square, transparent where the resource is, and at whole
// multiples made of even blocks of the resource's pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sstream>
#include <vector>

#include "win/user/dialogtemplate.h"

namespace {

constexpr int ResourceSide = 32;

std::vector<int> Sizes(bool wholeMultiplesOnly) {
    std::vector<int> sizes;
    std::stringstream list(TICKWELL_ICON_SIZES);
    for (std::string item; std::getline(list, item, ',');) {
        int size = std::stoi(item);
        if (!wholeMultiplesOnly || size % ResourceSide == 0)
            sizes.push_back(size);
    }
    return sizes;
}

QImage Load(int size) {
    return QImage(QString("%1/%2x%2/tickwell.png").arg(TICKWELL_ICON_DIR).arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// The resource's pixel as the PNG should hold it: 0 where transparent.
QRgb ResourcePixel(const win::IconImage& icon, int x, int y) {
    std::size_t i = std::size_t(y) * icon.Width + x;
    if (icon.Transparent[i])
        return 0;
    return 0xFF000000u | icon.Palette[icon.Indices[i] & 15];
}

class ThemeIcon : public ::testing::TestWithParam<int> {
protected:
    const win::IconImage* Icon = win::FindIconResource("ClockIcon");
};

TEST_P(ThemeIcon, IsSquareOfItsSizeWithClearCornersAndOpaqueCentre) {
    ASSERT_NE(Icon, nullptr);
    int size = GetParam();
    QImage image = Load(size);
    ASSERT_FALSE(image.isNull()) << "no " << size << "x" << size << " icon";
    EXPECT_EQ(image.width(), size);
    EXPECT_EQ(image.height(), size);
    // The resource's corners are transparent and its centre is not.
    ASSERT_TRUE(Icon->Transparent[0]);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

class WholeMultipleIcon : public ThemeIcon {};

TEST_P(WholeMultipleIcon, RepeatsEachResourcePixelAsAnEvenBlock) {
    ASSERT_NE(Icon, nullptr);
    ASSERT_EQ(Icon->Width, ResourceSide);
    int size = GetParam();
    QImage image = Load(size);
    ASSERT_FALSE(image.isNull());
    int k = size / Icon->Width;
    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            QRgb want = ResourcePixel(*Icon, x / k, y / k);
            QRgb got = image.pixel(x, y);
            if (qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the resource at " << size;
}

auto SizeName = [](const auto& info) { return std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::ValuesIn(Sizes(false)), SizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, WholeMultipleIcon, ::testing::ValuesIn(Sizes(true)), SizeName);

} // namespace
