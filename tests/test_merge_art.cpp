// The build's artwork pass (tools/merge_art.py) rewrites small pictures that
// show its cases, as the build runs it (clipping) and with --merge; each copy
// must render like its source at ratio 1 and 2 and hold the number of shapes
// expected. A path's outline is antialiased a little
// differently from the lines it replaces (up to 5 levels on a few pixels);
// a misplaced or lost shape differs by far more.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Draws the SVG into a 100 by 80 picture at the given pixel ratio, 200 by 160 real pixels at ratio
// 2. Data that cannot be parsed draws nothing and leaves the image transparent, which differs from
// the opaque white ground of the source everywhere.
QImage render(const QByteArray& svg, qreal dpr)
{
    QSvgRenderer r(svg);
    const QSize size(100, 80);
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set on the image, the painter works in logical units, so the same 100 by 80
    // target fills the image at both ratios.
    img.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory; without the fill, pixels left undrawn would differ
    // at random between two renderings.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p, QRectF(QPointF(0, 0), size));
    return img;
}

// The largest channel difference and the pixels differing by more than one level.
std::pair<int, int> difference(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since b is read at the coordinates of a. A pixel counts
    // by its worst channel: differences of 3, 0, 7 and 0 give 7. One level is taken as rounding
    // and stays out of the count.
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

// Qt Test calls rendersAlike once for each row of rendersAlike_data. A row holds the drawing
// elements of one small picture and the number expected to remain after each of the two runs of
// the tool, which are then compared with the source by pixels.
class TestMergeArt : public QObject {
    Q_OBJECT
private slots:
    void rendersAlike_data();
    void rendersAlike();
};

void TestMergeArt::rendersAlike_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("shapes");  // drawing elements left in the copy by --merge
    QTest::addColumn<int>("clipped");  // and as the build runs it

    // This ends the tag as well, so each line element below is its opening part followed by edge.
    const QByteArray edge = R"( stroke="#202020" stroke-width="1.5" stroke-linecap="square"/>)";
    // The square caps add 0.75 at each end, so the first line covers x 9.25 to 30.75 and stays
    // well clear of the others. Nothing overlaps, and one path can stand for all four.
    QTest::newRow("two boxes' edges, apart, become one path")
        << QByteArray("<line x1=\"10\" y1=\"10\" x2=\"30\" y2=\"10\"" + edge + "<line x1=\"10\" y1=\"40\" x2=\"30\" y2=\"40\"" +
                      edge + "<line x1=\"60\" y1=\"10\" x2=\"80\" y2=\"12\"" + edge +
                      "<line x1=\"60\" y1=\"40\" x2=\"80\" y2=\"42\"" + edge)
        << 1 << 4;
    // Both lines reach the point 40,10, so their strokes overlap there and must remain two shapes
    // even with --merge.
    QTest::newRow("edges meeting at a corner stay apart")
        << QByteArray("<line x1=\"10\" y1=\"10\" x2=\"40\" y2=\"10\"" + edge + "<line x1=\"40\" y1=\"10\" x2=\"40\" y2=\"50\"" + edge)
        << 2 << 2;
    // The strokes cross at 50,40. Drawn separately, the antialiased edges at the crossing are
    // blended twice; a single path would blend them once.
    QTest::newRow("crossing round-capped strokes stay apart")
        << QByteArray(R"(<path d="M10 10 L90 70" fill="none" stroke="#8e44ad" stroke-width="3" stroke-linecap="round"/>)"
                      R"(<path d="M10 70 L90 10" fill="none" stroke="#8e44ad" stroke-width="3" stroke-linecap="round"/>)")
        << 2 << 2;
    // In the arc, "0110" is the two flags 0 and 1 followed by x = 10, as flags need no separator.
    // The relative steps lead from 10,10 to 40,25, which the joined path must keep.
    QTest::newRow("relative path data, arcs with packed flags, joined to an absolute one")
        << QByteArray(R"(<path d="m10 10 l10 5 h10 v10 a5 5 0 0110 0 z" fill="none" stroke="#000" stroke-width="2"/>)"
                      R"(<path d="M60 60 L90 75" fill="none" stroke="#000" stroke-width="2"/>)")
        << 1 << 2;
    // The second path lies wholly outside the picture and has to go in both runs, which leaves the
    // first one, whose last segment is inside.
    QTest::newRow("a stroke running far out of the picture is clipped")
        << QByteArray(R"(<path d="M-3000 2500 L60 40 L60 70" fill="none" stroke="#202020" stroke-width="4.6" )"
                      R"(stroke-linecap="round" stroke-linejoin="round"/>)"
                      R"(<path d="M-500 900 L-450 800" fill="none" stroke="#202020" stroke-width="4.6" )"
                      R"(stroke-linecap="round" stroke-linejoin="round"/>)")
        << 1 << 1;
    // Nonzero filling is the SVG default. In one path the opposite directions would add up to 0
    // where the polygons overlap, x 30 to 60, and leave a hole there.
    QTest::newRow("overlapping fills of opposite winding stay apart")
        << QByteArray(R"(<polygon points="10,10 60,10 60,60 10,60" fill="#b4b4b4"/>)"
                      R"(<polygon points="30,30 30,70 80,70 80,30" fill="#b4b4b4"/>)")
        << 2 << 2;
    // The first polyline has no fill attribute, which in SVG means black, so the two differ in
    // paint although their strokes match.
    QTest::newRow("a polyline filled by default does not join an unfilled one")
        << QByteArray(R"(<polyline points="10,10 40,10 40,40" stroke="#202020"/>)"
                      R"(<polyline points="60,60 90,60 90,75" fill="none" stroke="#202020"/>)")
        << 2 << 2;
    // The raw string needs its x delimiter because the transform contains the sequence that would
    // end a plain one. The two rects of the group land at 5,5 and 55,55 and may merge; the third
    // has another opacity and stays by itself.
    QTest::newRow("shapes under a transform, beside rects apart")
        << QByteArray(R"x(<g transform="translate(5 5)"><rect x="0" y="0" width="10" height="10" fill="#4caf50"/>)x"
                      R"(<rect x="50" y="50" width="10" height="10" fill="#4caf50"/></g>)"
                      R"(<rect x="20" y="20" width="10" height="10" fill="#4caf50" opacity="0.5"/>)")
        << 2 << 3;
}

void TestMergeArt::rendersAlike()
{
    QFETCH(QByteArray, body);
    QFETCH(int, shapes);
    QFETCH(int, clipped);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray source = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\" viewBox=\"0 0 100 80\">"
                              "<rect width=\"100\" height=\"80\" fill=\"#ffffff\"/>" +
                              body + "</svg>\n";
    QFile in(dir.filePath("in/pic.svg"));
    // Opening a file for writing does not create its directory, so this comes first.
    QVERIFY(QDir().mkpath(dir.filePath("in")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(source);
    // Closing flushes the text to disk before the tool, another process, reads it.
    in.close();

    for (const bool merging : {false, true}) {
        // Each run writes to its own directory, so the second cannot be checked against a copy
        // left by the first.
        const QString outDir = dir.filePath(merging ? "merged" : "clipped");
        QStringList args{qEnvironmentVariable("OUVRIX_SOURCE_DIR") + QStringLiteral("/tools/merge_art.py")};
        if (merging)
            args << QStringLiteral("--merge");
        args << dir.filePath("in") << outDir;
        QProcess tool;
        tool.start(QStringLiteral("python3"), args);
        // This also fails when python3 cannot be started, not only after 30 seconds.
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QFile out(outDir + QStringLiteral("/pic.svg"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray copy = out.readAll();

        // The word boundary keeps "<linearGradient" from counting as a line.
        static const QRegularExpression shape(QStringLiteral("<(line|polyline|polygon|rect|path)\\b"));
        // The white ground is a shape of its own.
        QCOMPARE(int(QString::fromUtf8(copy).count(shape)) - 1, merging ? shapes : clipped);
        for (qreal dpr : {1.0, 2.0}) {
            // Both renderings use the same ratio, as difference needs equal sizes. A fully covered
            // pixel of a lost #202020 stroke would differ from white by 223 levels, far above the
            // limit of 8.
            const auto [worst, count] = difference(render(source, dpr), render(copy, dpr));
            QVERIFY2(worst <= 8 && count <= 64,
                     qPrintable(QStringLiteral("%1, ratio %2: largest difference %3, %4 pixels beyond one level\n%5")
                                    .arg(merging ? "merged" : "clipped")
                                    .arg(dpr)
                                    .arg(worst)
                                    .arg(count)
                                    .arg(QString::fromUtf8(copy))));
        }
    }
}

QTEST_MAIN(TestMergeArt)
#include "test_merge_art.moc"
