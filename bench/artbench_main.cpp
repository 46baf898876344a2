// Times the rasterising of every picture the program shows, as the picture
// cache does it (engine/rastercache.cpp): the compiled-in artwork at the
// size it is shown, parsed by QSvgRenderer and rendered antialiased into an
// ARGB32 premultiplied image, at device pixel ratio 1 and 2. Prints the
// median of several runs per picture (parse and render, thread CPU time and
// wall time) and the totals, the costliest first. Not in the default build:
// cmake --build build --target ouvrix_artbench, then build/bench/ouvrix_artbench.
//
// Usage: ouvrix_artbench [--runs N] [--art DIR] [--write DIR] [--compare DIR] [SUBSTRING ...]
//   --art DIR      reads the artwork from files, DIR/art/... for :/art/... and
//                  DIR/stretched/... for :/stretched/..., to time artwork
//                  that is not compiled in
//   --write DIR    saves each raster as DIR/NAME@Rx.png
//   --compare DIR  compares each raster with DIR/NAME@Rx.png (written by an
//                  earlier build) and prints the largest channel difference
//                  and the number of pixels that differ by more than one level
//   SUBSTRING      only the pictures whose artwork name holds one of them
#include "benchutil.h"

#include "engine/fonts.h"
#include "engine/pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using bench::median;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timing {
    double parseCpu = 0, renderCpu = 0, wall = 0;
    double total() const { return parseCpu + renderCpu; }
};

// One raster, as RasterCache::render makes it.
QImage rasterise(const QString& file, QSizeF size, qreal dpr, double* parseCpu, double* renderCpu)
{
    const double t0 = threadCpuMs();
    QSvgRenderer svg(file);
    const double t1 = threadCpuMs();
    QImage img = ox::rasterise(svg, size, dpr);
    *parseCpu = t1 - t0;
    *renderCpu = threadCpuMs() - t1;
    return img;
}

// The largest channel difference and the pixels differing by more than one level.
std::pair<int, long> difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return {256, long(a.width()) * a.height()};
    int worst = 0;
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
            worst = std::max(worst, d);
            count += d > 1;
        }
    }
    return {worst, count};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ox::loadEmbeddedFonts();

    int runs = 5;
    QString artDir, writeDir, compareDir;
    QStringList only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--art") && i + 1 < args.size())
            artDir = args[++i];
        else if (args[i] == QLatin1String("--write") && i + 1 < args.size())
            writeDir = args[++i];
        else if (args[i] == QLatin1String("--compare") && i + 1 < args.size())
            compareDir = args[++i];
        else if (args[i].startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "usage: ouvrix_artbench [--runs N] [--art DIR] [--write DIR] [--compare DIR] [SUBSTRING ...]\n");
            return 2;
        } else
            only << args[i];
    }
    if (!writeDir.isEmpty())
        QDir().mkpath(writeDir);

    std::vector<ox::PictureJob> jobs = ox::everyPicture();
    std::sort(jobs.begin(), jobs.end(), [](const ox::PictureJob& a, const ox::PictureJob& b) {
        return a.image != b.image ? a.image < b.image
                                  : std::pair(a.size.width(), a.size.height()) < std::pair(b.size.width(), b.size.height());
    });

    struct Row {
        QString name;
        Timing t[2];
        int worst[2] = {-1, -1};
        long differing[2] = {0, 0};
    };
    std::vector<Row> rows;
    Timing sum[2];
    int worstAll = -1;
    long differingAll = 0;
    for (const ox::PictureJob& job : jobs) {
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& s) { return job.image.contains(s); }))
            continue;
        QString file = ox::artworkAt(job.image, job.size);
        if (!artDir.isEmpty() && file.startsWith(QLatin1String(":/")))
            file = artDir + file.mid(1);
        if (!QFile::exists(file))
            continue;
        Row row;
        row.name = job.image.mid(job.image.startsWith(QLatin1String(":/art/")) ? 6 : 2) +
                   QStringLiteral("@%1x%2").arg(job.size.width()).arg(job.size.height());
        for (int r = 0; r < 2; ++r) {
            const qreal dpr = r + 1;
            std::vector<double> parse, render, wall;
            QImage img;
            for (int k = 0; k < runs; ++k) {
                double pc = 0, rc = 0;
                QElapsedTimer timer;
                timer.start();
                img = rasterise(file, job.size, dpr, &pc, &rc);
                wall.push_back(timer.nsecsElapsed() / 1e6);
                parse.push_back(pc);
                render.push_back(rc);
            }
            row.t[r] = {median(parse), median(render), median(wall)};
            sum[r].parseCpu += row.t[r].parseCpu;
            sum[r].renderCpu += row.t[r].renderCpu;
            sum[r].wall += row.t[r].wall;
            const QString png = QString(row.name).replace(QLatin1Char('/'), QLatin1Char('_')) +
                                QStringLiteral("@%1x.png").arg(r + 1);
            if (!writeDir.isEmpty())
                img.save(writeDir + QLatin1Char('/') + png);
            if (!compareDir.isEmpty()) {
                QImage before(compareDir + QLatin1Char('/') + png);
                if (before.isNull()) {
                    std::fprintf(stderr, "%s: no %s to compare with\n", qPrintable(row.name), qPrintable(png));
                    continue;
                }
                const auto [w, n] =
                    difference(before.convertToFormat(QImage::Format_ARGB32_Premultiplied), img);
                row.worst[r] = w;
                row.differing[r] = n;
                worstAll = std::max(worstAll, w);
                differingAll += n;
            }
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.t[1].total() > b.t[1].total(); });

    std::printf("%d runs each, medians in ms: thread CPU parse + render = total, wall time beside\n", runs);
    std::printf("%-40s %27s %27s", "picture", "ratio 1: parse render total", "ratio 2: parse render total");
    if (!compareDir.isEmpty())
        std::printf("  diff@1 (max, >1)  diff@2 (max, >1)");
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-40s", qPrintable(row.name));
        for (const Timing& t : row.t)
            std::printf("  %6.2f %6.2f %6.2f (%6.2f)", t.parseCpu, t.renderCpu, t.total(), t.wall);
        if (!compareDir.isEmpty())
            for (int r = 0; r < 2; ++r)
                std::printf("  %4d %8ld", row.worst[r], row.differing[r]);
        std::printf("\n");
    }
    std::printf("%-40s", "total");
    for (const Timing& t : sum)
        std::printf("  %6.2f %6.2f %6.2f (%6.2f)", t.parseCpu, t.renderCpu, t.total(), t.wall);
    std::printf("\n");
    if (!compareDir.isEmpty())
        std::printf("largest channel difference %d, pixels differing by more than one level %ld\n", worstAll,
                    differingAll);
    return 0;
}
