#include "forms/image.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// Run once for each scale that QT_SCALE_FACTOR sets for the process (1, 1.5 and 2).
namespace {

constexpr int W = 30;
constexpr int H = 7;

// A picture whose pixels all differ, so that a pixel shown or reported in the wrong place shows.
TColor colourAt(int x, int y) { return TColor(0x102030 + x * 0x000011 + y * 0x001100); }

// The scale the case is named after, given as --scale=; run by hand without it, the scale 1.
double askedScale()
{
    for (const QString& argument : QCoreApplication::arguments())
        if (argument.startsWith(QLatin1String("--scale=")))
            return argument.mid(8).toDouble();
    return 1;
}

struct ImageFixture : ::testing::Test {
    TImage image;
    qreal ratio = 1;
    // Device pixels per bitmap pixel: a fractional scale shows the picture 1:1 in device pixels.
    const int k = int(askedScale());

    void SetUp() override
    {
        TBitmap* bitmap = image.GetBitmap();
        bitmap->SetHeight(H);
        bitmap->SetWidth(W);
        TCanvas* c = bitmap->GetCanvas();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                c->Brush->Color = colourAt(x, y);
                c->FillRect(TRect(x, y, x + 1, y + 1));
            }
        image.resize(3 * W, 3 * H);
        image.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
        ratio = image.devicePixelRatioF();
    }
};

QRgb rgbOf(TColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

} // namespace

TEST_F(ImageFixture, RunsAtTheScaleItsCaseIsNamedAfter) { EXPECT_DOUBLE_EQ(ratio, askedScale()); }

TEST_F(ImageFixture, ShowsEachBitmapPixelAsAWholeSquareOfDevicePixelsUnsmoothed)
{
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), W * k);
    ASSERT_GE(shown.height(), H * k);
    int wrong = 0;
    for (int y = 0; y < H * k; ++y)
        for (int x = 0; x < W * k; ++x)
            if (shown.pixel(x, y) != rgbOf(colourAt(x / k, y / k)) && wrong++ < 5)
                ADD_FAILURE() << "device pixel " << x << "," << y << " at scale " << ratio;
    EXPECT_EQ(wrong, 0);
}

TEST_F(ImageFixture, APressReportsTheBitmapPixelShownUnderThePointer)
{
    std::vector<QPoint> reported;
    image.OnMouseDown = [&](TMouseButton, int x, int y) { reported.emplace_back(x, y); };

    // Every device pixel across the picture, pressed at its corner and at its centre, as Qt
    // Widgets hands a press on: the window's exact position, the widget's rounded to whole logical
    // units. The exact one is the pointer over the screen less the widget's place there, both in
    // logical units: a widget at device pixel 7 or 121 gets positions a hair off the device pixels.
    for (const int origin : {0, 7, 121})
        for (const double within : {0.0, 0.5})
            for (int d = 0; d < W * k; ++d) {
                SCOPED_TRACE(testing::Message() << "device pixel " << d << "+" << within << ", origin " << origin);
                reported.clear();
                const qreal x = (origin + d + within) / ratio - origin / ratio;
                const qreal y = (origin + d % (H * k) + within) / ratio - origin / ratio;
                const QPointF at(x, y);
                QMouseEvent press(QEvent::MouseButtonPress, at.toPoint(), at, image.mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&image, &press);
                ASSERT_EQ(reported.size(), 1u);
                EXPECT_EQ(reported[0], QPoint(d / k, d % (H * k) / k));
            }

    // Qt Test's whole logical points land where they show too (its (0, 0) means the centre).
    for (const QPoint at : {QPoint(1, 1), QPoint(3, 2), QPoint(4, 3), QPoint(20, 14)}) {
        SCOPED_TRACE(at.x());
        reported.clear();
        QTest::mouseClick(&image, Qt::LeftButton, {}, at);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], QPoint(int(at.x() * ratio) / k, int(at.y() * ratio) / k));
    }
}
