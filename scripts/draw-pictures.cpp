// Draws the application's own pictures into PNG files: the application icon
// "AppIcon" (512 x 512) and the placeholder "NoIconImage" (128 x 128) shown
// where a volume icon is missing. Run through scripts/draw-pictures.sh, which
// writes them into src/core/pictures; the results are committed.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

QImage NewCanvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A rounded tile in deep teal, a folder in front, a quill across it and a
// shell prompt on the folder.
QImage DrawAppIcon()
{
    QImage image = NewCanvas(512);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow, then the tile.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(40, 48, 440, 440), 96, 96);
    QLinearGradient tile(0, 32, 0, 480);
    tile.setColorAt(0, QColor(0x3A, 0x86, 0xA6));
    tile.setColorAt(1, QColor(0x14, 0x3A, 0x52));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(32, 32, 448, 448), 96, 96);
    // A soft light from the top.
    QRadialGradient light(256, 60, 360);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(light);
    p.drawRoundedRect(QRectF(32, 32, 448, 448), 96, 96);

    // The folder: back with its tab, then the front.
    QPainterPath back;
    back.moveTo(96, 200);
    back.lineTo(96, 164);
    back.quadTo(96, 148, 112, 148);
    back.lineTo(196, 148);
    back.quadTo(208, 148, 216, 160);
    back.lineTo(228, 176);
    back.lineTo(400, 176);
    back.quadTo(416, 176, 416, 192);
    back.lineTo(416, 200);
    back.closeSubpath();
    p.setBrush(QColor(0xD9, 0xCF, 0xB8));
    p.drawPath(back);
    QLinearGradient front(0, 196, 0, 412);
    front.setColorAt(0, QColor(0xFB, 0xF7, 0xEC));
    front.setColorAt(1, QColor(0xE6, 0xDE, 0xC9));
    p.setBrush(front);
    p.drawRoundedRect(QRectF(96, 196, 320, 216), 18, 18);

    // The shell prompt on the folder.
    QPen prompt(QColor(0x1F, 0x4E, 0x66), 20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(prompt);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(140, 268), QPointF(184, 304), QPointF(140, 340)}));
    p.drawLine(QPointF(204, 344), QPointF(262, 344));

    // The quill, leaning across the folder's right side.
    p.save();
    p.translate(328, 282);
    p.rotate(32);
    p.scale(0.9, 0.9);
    QPainterPath vane;
    vane.moveTo(0, -190);
    vane.cubicTo(52, -150, 56, -40, 14, 70);
    vane.lineTo(0, 92);
    vane.lineTo(-14, 70);
    vane.cubicTo(-56, -40, -52, -150, 0, -190);
    QLinearGradient gold(-50, 0, 50, 0);
    gold.setColorAt(0, QColor(0xF6, 0xC3, 0x5B));
    gold.setColorAt(1, QColor(0xD9, 0x8E, 0x2B));
    p.setPen(QPen(QColor(0x8A, 0x55, 0x12), 4));
    p.setBrush(gold);
    p.drawPath(vane);
    // Barbs inside the vane, then the shaft.
    p.save();
    p.setClipPath(vane);
    p.setPen(QPen(QColor(0x8A, 0x55, 0x12, 150), 3));
    for (int y = -150; y <= 30; y += 30) {
        p.drawLine(QPointF(0, y), QPointF(-40, y - 30));
        p.drawLine(QPointF(0, y), QPointF(40, y - 30));
    }
    p.restore();
    p.setPen(QPen(QColor(0x5C, 0x38, 0x0C), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -178), QPointF(0, 132));
    p.restore();

    return image;
}

// A pale tile with a dashed edge and a grey drive crossed out.
QImage DrawNoIconImage()
{
    QImage image = NewCanvas(128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 3, Qt::DashLine, Qt::RoundCap));
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 18, 18);

    // The drive.
    p.setPen(QPen(QColor(0x7A, 0x7A, 0x7A), 4));
    p.setBrush(QColor(0xD6, 0xD6, 0xD6));
    p.drawRoundedRect(QRectF(26, 46, 76, 38), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7A, 0x7A, 0x7A));
    p.drawEllipse(QPointF(88, 65), 5, 5);
    p.drawRect(QRectF(36, 62, 30, 6));

    // Crossed out.
    p.setPen(QPen(QColor(0xB0, 0x3A, 0x2E), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 98), QPointF(98, 30));
    return image;
}

bool Save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool ok =
        Save(DrawAppIcon(), folder, "AppIcon") && Save(DrawNoIconImage(), folder, "NoIconImage");
    return ok ? 0 : 1;
}
