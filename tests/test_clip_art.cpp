// The build's artwork pass (tools/clip_art.py) rewrites small pictures that
// show its cases: each copy must render like its source at ratio 1 and 2 and
// hold the number of shapes expected; a copy that was cut draws nothing far
// out of the picture, and one left as drawn is the source as it stands.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage render(const QByteArray& svg, qreal dpr)
{
    QSvgRenderer r(svg);
    const QSize size(100, 80);
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), size));
    return img;
}

// The largest channel difference and the pixels differing by more than one level.
std::pair<int, int> difference(const QImage& a, const QImage& b)
{
    int worst = 0, count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                    std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
            worst = std::max(worst, d);
            count += d > 1;
        }
    return {worst, count};
}

}  // namespace

class TestClipArt : public QObject {
    Q_OBJECT
private slots:
    void rendersAlike_data();
    void rendersAlike();
};

void TestClipArt::rendersAlike_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("shapes");  // drawing elements left in the copy
    QTest::addColumn<bool>("cut");    // the copy differs from its source

    const QByteArray pen = R"( stroke="#202020" stroke-width="4.6" stroke-linecap="round" stroke-linejoin="round")";
    QTest::newRow("a stroke running far out of the picture is cut, one wholly outside left out")
        << QByteArray(R"(<path d="M-3000 2500 L60 40 L60 70" fill="none")" + pen + "/>" +
                      R"(<path d="M-500 900 L-450 800" fill="none")" + pen + "/>")
        << 1 << true;
    QTest::newRow("relative path data is cut at its true place")
        << QByteArray(R"(<path d="m10 10 l50 20 h3000 m-3020 10 v-2000" fill="none")" + pen + "/>") << 1 << true;
    QTest::newRow("a line, unfilled by nature, and an unfilled polyline are cut")
        << QByteArray(R"(<line x1="50" y1="40" x2="5000" y2="45")" + pen + "/>" +
                      R"(<polyline points="-4000,-3000 20,20 90,20" fill="none")" + pen + "/>")
        << 2 << true;
    QTest::newRow("a stroke under a transform is left as drawn")
        << QByteArray(R"x(<g transform="translate(-900 0)"><line x1="900" y1="10" x2="1100" y2="70")x" + pen + "/></g>")
        << 1 << false;
    QTest::newRow("a closed outline across the edge is left whole")
        << QByteArray(R"(<polygon points="-50,10 50,10 50,60 -50,60" fill="none")" + pen + "/>") << 1 << false;
    QTest::newRow("fills, curves and arcs with packed flags are left as drawn")
        << QByteArray(R"(<polygon points="-3000,10 60,10 60,60" fill="#b4b4b4")" + pen + "/>" +
                      R"(<polyline points="10,70 3000,70 3000,75" stroke="#202020"/>)" +
                      R"(<path d="M10 10 a5 5 0 0110 0 L3000 40" fill="none")" + pen + "/>" +
                      R"(<path d="M10 50 C40 40 60 60 3000 50" fill="none")" + pen + "/>")
        << 4 << false;
    QTest::newRow("a stroke with paint of its own that a plain path would lose is left as drawn")
        << QByteArray(R"(<line x1="50" y1="40" x2="5000" y2="45" opacity="0.5")" + pen + "/>" +
                      R"(<line x1="50" y1="20" x2="5000" y2="25" stroke-dasharray="4 2")" + pen + "/>")
        << 2 << false;
}

void TestClipArt::rendersAlike()
{
    QFETCH(QByteArray, body);
    QFETCH(int, shapes);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray source = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\" viewBox=\"0 0 100 80\">"
                              "<rect width=\"100\" height=\"80\" fill=\"#ffffff\"/>" +
                              body + "</svg>\n";
    QFile in(dir.filePath("in/pic.svg"));
    QVERIFY(QDir().mkpath(dir.filePath("in")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(source);
    in.close();

    const QString outDir = dir.filePath("clipped");
    QProcess tool;
    tool.start(QStringLiteral("python3"), {qEnvironmentVariable("OUVRIX_SOURCE_DIR") + QStringLiteral("/tools/clip_art.py"),
                                           dir.filePath("in"), outDir});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QFile out(outDir + QStringLiteral("/pic.svg"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray copy = out.readAll();

    static const QRegularExpression shape(QStringLiteral("<(line|polyline|polygon|rect|path)\\b"));
    // The white ground is a shape of its own.
    QCOMPARE(int(QString::fromUtf8(copy).count(shape)) - 1, shapes);
    if (cut) {
        QVERIFY(copy != source);
        // What is left of the strokes ends within their reach of the picture.
        static const QRegularExpression data(QStringLiteral("\\sd=\"([^\"]*)\""));
        static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
        for (const QRegularExpressionMatch& d : data.globalMatch(QString::fromUtf8(copy)))
            for (const QRegularExpressionMatch& m : number.globalMatch(d.captured(1)))
                QVERIFY2(std::abs(m.captured().toDouble()) < 200, qPrintable(QString::fromUtf8(copy)));
    } else {
        QCOMPARE(copy, source);
    }
    for (qreal dpr : {1.0, 2.0}) {
        const auto [worst, count] = difference(render(source, dpr), render(copy, dpr));
        // A stroke running thousands of pixels out is rasterised a little
        // differently from its cut piece (a few levels on a few dozen
        // pixels); a misplaced or lost stroke differs by far more.
        QVERIFY2(worst <= 8 && count <= 64,
                 qPrintable(QStringLiteral("ratio %1: largest difference %2, %3 pixels beyond one level\n%4")
                                .arg(dpr)
                                .arg(worst)
                                .arg(count)
                                .arg(QString::fromUtf8(copy))));
    }
}

QTEST_MAIN(TestClipArt)
#include "test_clip_art.moc"
