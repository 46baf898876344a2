#include "engine/fonts.h"

#include "engine/platform.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>


namespace ox {

namespace {

struct MsssAdvance {
    char16_t code;
    int advance;
};
struct MsssStrike {
    int height;
    int ascent;
    int descent;
    std::vector<MsssAdvance> advances;
};

#include "engine/msss_metrics.inc"

// Advance of a character in a strike: a direct table for Latin-1, built once
// per strike, since layout and drawing ask for every character of every
// label at every paint; a search for the few Windows-1252 extras.
int strikeAdvance(const MsssStrike& s, QChar c)
{
    struct Table {
        std::array<int, 256> latin{};
        int fallback = 0;
    };
    // All three at once, so that any thread may read them.
    static const std::map<const MsssStrike*, Table> tables = [] {
        std::map<const MsssStrike*, Table> out;
        for (const MsssStrike* strike : {&kStrike13, &kStrike16, &kStrike20}) {
            Table t;
            t.fallback = strike->height / 2;
            for (const MsssAdvance& a : strike->advances)
                if (a.code == u'?')
                    t.fallback = a.advance;
            t.latin.fill(t.fallback);
            for (const MsssAdvance& a : strike->advances)
                if (a.code < 256)
                    t.latin[a.code] = a.advance;
            out.emplace(strike, t);
        }
        return out;
    }();
    const auto it = tables.find(&s);
    const char16_t u = c.unicode();
    if (u < 256)
        return it->second.latin[u];
    for (const MsssAdvance& a : s.advances)
        if (a.code == u)
            return a.advance;
    return it->second.fallback;
}

QString faceFile(const FontSpec& fs)
{
    if (fs.bold && fs.italic)
        return QStringLiteral(":/fonts/LiberationSans-BoldItalic.ttf");
    if (fs.bold)
        return QStringLiteral(":/fonts/LiberationSans-Bold.ttf");
    if (fs.italic)
        return QStringLiteral(":/fonts/LiberationSans-Italic.ttf");
    return QStringLiteral(":/fonts/LiberationSans-Regular.ttf");
}

// Used from any thread: a layer may be painted on a worker.
QByteArray faceData(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(file);
    if (it == cache.end()) {
        // The faces are compiled in uncompressed: their bytes are used where
        // they lie in the program, not copied (1.6 MB, some 400 pages, at
        // start-up); only the parts that are read are paged in.
        QByteArray data;
        const QResource r(file);
        if (r.isValid() && r.compressionAlgorithm() == QResource::NoCompression) {
            data = QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
        } else {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                data = f.readAll();
        }
        it = cache.insert(file, data);
    }
    return *it;
}

// Qt's font database reads the system's font configuration (fontconfig's
// files and caches) on its first use, some 7 ms at start-up. The library is
// already loaded with Qt's, so the program reads it on a thread of its own
// from its very start, while the application object is being made;
// loadEmbeddedFonts() waits for it. Where Qt uses no fontconfig, nothing is done.
std::future<void>& fontConfigRead()
{
    static std::future<void> reading;
    return reading;
}

// Each thread has its faces of its own: a face's glyph cache is not shared
// between threads.
const QRawFont& rawFontFor(const FontSpec& fs, double px)
{
    static thread_local QHash<QString, QRawFont> cache;
    const QString file = faceFile(fs);
    const QString key = file + QLatin1Char('@') + QString::number(px);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Another size of a face already made shares its parsed face and its
        // rendering settings: only the first size of each face reads the
        // data and asks the font configuration.
        static thread_local QHash<QString, QRawFont> first;
        auto base = first.find(file);
        QRawFont r;
        if (base != first.end()) {
            r = *base;
            r.setPixelSize(px);
        } else {
            r = QRawFont(faceData(file), px, QFont::PreferNoHinting);
            first.insert(file, r);
        }
        it = cache.insert(key, r);
    }
    return *it;
}

// Printers and PDF files keep text as text only with a face that the font
// database knows: glyphs of a face made from bare data come out as outlines.
// The same face through the database, at the same size, for those devices.
QRawFont pagedRawFont(const FontSpec& fs, const QRawFont& screen)
{
    static thread_local QHash<QString, QRawFont> cache;
    const QString key = faceFile(fs) + QLatin1Char('@') + QString::number(screen.pixelSize());
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(fs.bold);
        f.setItalic(fs.italic);
        f.setPixelSize(std::max(1, int(std::lround(screen.pixelSize()))));
        f.setHintingPreference(QFont::PreferNoHinting);
        QRawFont r = QRawFont::fromFont(f);
        if (r.isValid() && r.familyName() == screen.familyName() && r.styleName() == screen.styleName())
            r.setPixelSize(screen.pixelSize());
        else
            r = screen;
        it = cache.insert(key, r);
    }
    return *it;
}

}  // namespace

int pixelSizeOf(const FontSpec& fs) { return int(std::lround(fs.centiPoints * 96.0 / 7200.0)); }

FontMetrics::FontMetrics(const FontSpec& fs) : font_(fs)
{
    if (fs.face == Face::MsSansSerif) {
        // The face's bitmap sizes: 8, 10, 12, 14, 18 and 24 points (13, 16, 20,
        // 24, 30 and 37 pixels high). The three larger ones are the 20-pixel
        // strike scaled to their height.
        const MsssStrike* s = &kStrike20;
        double height = 20;
        if (fs.centiPoints <= 825) {
            s = &kStrike13;
            height = 13;
        } else if (fs.centiPoints <= 975) {
            s = &kStrike16;
            height = 16;
        } else if (fs.centiPoints <= 1200) {
            height = 20;
        } else if (fs.centiPoints <= 1400) {
            height = 24;
        } else if (fs.centiPoints <= 1950) {
            height = 30;
        } else {
            height = 37;
        }
        scale_ = height / s->height;
        strike_ = s;
        // Outline glyphs at the em size whose widths fill the advance cells on
        // average, so that words keep their even spacing.
        const double em = s == &kStrike13 ? 11.5 : s == &kStrike16 ? 14 : 16.5;
        drawPx_ = std::round(em * scale_ * 4) / 4;
        lineHeight_ = height;
        ascent_ = std::round(s->ascent * scale_);
    } else {
        drawPx_ = pixelSizeOf(fs);
        const QRawFont& f = rawFont();
        lineHeight_ = std::round(f.ascent() + f.descent());
        ascent_ = std::round(f.ascent());
    }
}

const QRawFont& FontMetrics::rawFont() const { return rawFontFor(font_, drawPx_); }

double FontMetrics::advance(QChar c) const
{
    if (strike_) {
        const auto* s = static_cast<const MsssStrike*>(strike_);
        double a = std::round(strikeAdvance(*s, c) * scale_);
        return a + (font_.bold ? 1 : 0);
    }
    const QRawFont& f = rawFont();
    QList<quint32> g = f.glyphIndexesForString(QString(c));
    if (g.isEmpty())
        return 0;
    QList<QPointF> a = f.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
    return a.isEmpty() ? 0 : a[0].x();
}

double FontMetrics::textWidth(const QString& s) const
{
    double w = 0;
    for (QChar c : s)
        w += advance(c);
    return w;
}

void beginReadingFontConfig()
{
    std::future<void>& f = fontConfigRead();
    if (!f.valid())
        f = std::async(std::launch::async, [] { platform::readFontConfig(); });
}

void loadEmbeddedFonts()
{
    if (std::future<void>& f = fontConfigRead(); f.valid())
        f.wait();
    for (const char* f : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf",
                          ":/fonts/LiberationSans-Italic.ttf", ":/fonts/LiberationSans-BoldItalic.ttf"})
        QFontDatabase::addApplicationFontFromData(faceData(QString::fromLatin1(f)));
}

QFont widgetFont(const FontSpec& fs)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(std::lround(FontMetrics(fs).drawPixelSize())));
    f.setBold(fs.bold);
    f.setItalic(fs.italic);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

LabelLayout layoutCaption(const QString& caption, const FontSpec& font, double areaWidth, Align align)
{
    FontMetrics m(font);
    // Bold MS Sans Serif adds a pixel of spacing after each glyph; at a line's
    // end that pixel may fall outside the label.
    const double overhang = font.face == Face::MsSansSerif && font.bold ? 1 : 0;
    return layoutText(caption, [&m](QChar c) { return m.advance(c); }, areaWidth, m.lineHeight(),
                      align, overhang);
}

void drawLayout(QPainter& p, const QString& text, const LabelLayout& layout, const FontSpec& font,
                const QRectF& area, const QColor& color, const QColor& halo)
{
    FontMetrics m(font);
    const bool paged = (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf) ||
                       (p.device() && p.device()->devType() == QInternal::Printer);
    const QRawFont raw = paged ? pagedRawFont(font, m.rawFont()) : m.rawFont();
    if (!raw.isValid())
        return;
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setPen(color);
    const int visible = layout.visibleLines(area.height());
    for (int l = 0; l < visible; ++l) {
        const LaidLine& ln = layout.lines[size_t(l)];
        // The line's glyphs and their outline advances in one look-up each.
        QString ink;
        std::vector<int> index;
        for (int i = ln.begin; i < ln.end; ++i) {
            if (text[i] == QLatin1Char(' '))
                continue;
            // A character outside the basic plane is one glyph for two units;
            // a lone half of such a pair has no glyph and is left out.
            if (text[i].isHighSurrogate() && i + 1 < ln.end && text[i + 1].isLowSurrogate()) {
                ink += text[i];
                ink += text[i + 1];
                index.push_back(i);
                ++i;
                continue;
            }
            if (text[i].isSurrogate())
                continue;
            ink += text[i];
            index.push_back(i);
        }
        if (ink.isEmpty())
            continue;
        const QList<quint32> glyphs = raw.glyphIndexesForString(ink);
        if (glyphs.size() != qsizetype(index.size()))
            continue;
        const QList<QPointF> outline = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        QList<QPointF> pos;
        pos.reserve(glyphs.size());
        const double baseline = area.top() + l * layout.lineHeight + m.ascent();
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const int i = index[size_t(k)];
            // Centre the outline glyph in the advance cell the layout gave it.
            const double off =
                font.face == Face::MsSansSerif ? (m.advance(text[i]) - outline.value(k).x()) / 2 : 0;
            pos.push_back(QPointF(area.left() + ln.x[size_t(i - ln.begin)] + off, baseline));
        }
        if (glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(pos);
        if (halo.isValid()) {
            p.setPen(halo);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy)
                        p.drawGlyphRun(QPointF(dx, dy), run);
            p.setPen(color);
        }
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
}

}  // namespace ox
