#include "engine/fonts.h"

#include "engine/platform.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

double FontMetrics::overhang() const { return font_.face == Face::MsSansSerif && font_.bold ? 1 : 0; }

LabelLayout layoutCaption(const QString& caption, const FontSpec& font, double areaWidth, Align align)
{
    FontMetrics m(font);
    return layoutText(caption, [&m](QChar c) { return m.advance(c); }, areaWidth, m.lineHeight(), align,
                      m.overhang());
}

namespace {

// Where the ink of a glyph begins and ends across, from its origin; none for
// a glyph without ink. Measured on its outline once per face, size and glyph:
// making an outline takes far longer than the rest of a line's placing.
std::optional<std::pair<double, double>> inkAcross(const FontSpec& font, const QRawFont& raw, quint32 glyph)
{
    static thread_local QHash<quint64, std::optional<std::pair<double, double>>> known;
    const quint64 face = (font.bold ? 2 : 0) | (font.italic ? 1 : 0);
    const quint64 key = (face << 56) | (quint64(std::lround(raw.pixelSize() * 64)) << 32) | glyph;
    auto it = known.find(key);
    if (it == known.end()) {
        const QRectF b = raw.pathForGlyph(glyph).boundingRect();
        std::optional<std::pair<double, double>> ink;
        if (!b.isEmpty())
            ink = std::make_pair(b.left(), b.right());
        it = known.insert(key, ink);
    }
    return *it;
}

// Where the box of a glyph's outline begins and ends across, from its
// origin: its ink lies within, give or take the rounding of the outline's
// points at the face's size (1/128 of a pixel). Read at one pixel per unit
// of the em, where the box's whole pixels are exact, then scaled: a glyph's
// box costs a small part of its outline.
std::pair<double, double> boxAcross(const FontSpec& font, const QRawFont& raw, quint32 glyph)
{
    static thread_local std::array<QRawFont, 4> unitSized;  // by face
    QRawFont& unit = unitSized[(font.bold ? 2 : 0) | (font.italic ? 1 : 0)];
    if (!unit.isValid()) {
        unit = raw;
        unit.setPixelSize(raw.unitsPerEm());
    }
    const QRectF b = unit.boundingRect(glyph);
    const double scale = raw.pixelSize() / raw.unitsPerEm();
    return {b.left() * scale, b.right() * scale};
}

// The glyphs of one word of a placed line.
struct WordGlyphs {
    qsizetype first = 0, count = 0;
};

// The outline glyphs reach a little past their cells here and there: a "v"
// or a "_" begins before its origin, a line that the overhang lets end one
// pixel past the right edge ends its last glyph there. Where the ink of a
// line's first or last word would cross its side of the text area, that word
// is drawn closer, its far end kept, its steps all shorter by the same
// fraction of a pixel, so that the label's clip cuts none of it and its ink
// stays inside the label (all that is drawn again when its caption changes).
// The crossing is taken up by whole pixels: a one-letter word moves without
// changing how its glyph renders. Every other word keeps its span.
// More than the rounding by which a glyph's ink may pass its box.
constexpr double kBoxSlack = 1.0 / 16;

void keepInside(PlacedLine& placed, const std::vector<WordGlyphs>& words, const FontSpec& font,
                const QRawFont& raw, const QRectF& area)
{
    auto pull = [&](const WordGlyphs& w, bool fromLeft) {
        const qsizetype edgeGlyph = fromLeft ? w.first : w.first + w.count - 1;
        const double x = placed.positions[edgeGlyph].x();
        // Only a glyph whose box comes near the side can cross it.
        const auto [boxLeft, boxRight] = boxAcross(font, raw, placed.glyphs[edgeGlyph]);
        const double boxCross = fromLeft ? area.left() - (x + boxLeft) : x + boxRight - area.right();
        if (boxCross <= -kBoxSlack)
            return;
        const auto ink = inkAcross(font, raw, placed.glyphs[edgeGlyph]);
        if (!ink)
            return;
        const double cross = fromLeft ? area.left() - (x + ink->first) : x + ink->second - area.right();
        if (cross <= 0)
            return;
        const double by = std::ceil(cross);
        for (qsizetype k = 0; k < w.count; ++k) {
            const double share = w.count == 1 ? 1 : double(fromLeft ? w.count - 1 - k : k) / double(w.count - 1);
            placed.positions[w.first + k].rx() += (fromLeft ? by : -by) * share;
        }
    };
    pull(words.front(), true);
    pull(words.back(), false);
}

}  // namespace

std::vector<PlacedLine> placeGlyphs(const QString& text, const LabelLayout& layout, const FontSpec& font,
                                    const QRectF& area, const QRawFont& raw)
{
    std::vector<PlacedLine> out;
    if (!raw.isValid())
        return out;
    FontMetrics m(font);
    const int visible = layout.visibleLines(area.height());
    for (int l = 0; l < visible; ++l) {
        const LaidLine& ln = layout.lines[size_t(l)];
        PlacedLine placed;
        placed.line = l;
        std::vector<WordGlyphs> words;
        const double baseline = area.top() + l * layout.lineHeight + m.ascent();
        int i = ln.begin;
        while (i < ln.end) {
            if (text[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            int end = i;
            while (end < ln.end && text[end] != QLatin1Char(' '))
                ++end;
            // The word's glyphs in one look-up. A character outside the basic
            // plane is one glyph for two units; a lone half of such a pair has
            // no glyph and is left out.
            QString ink;
            for (int k = i; k < end; ++k) {
                if (text[k].isHighSurrogate() && k + 1 < end && text[k + 1].isLowSurrogate()) {
                    ink += text[k];
                    ink += text[++k];
                } else if (!text[k].isSurrogate()) {
                    ink += text[k];
                }
            }
            const double left = area.left() + ln.x[size_t(i - ln.begin)];
            const double right = area.left() + ln.x[size_t(end - 1 - ln.begin)] + m.advance(text[end - 1]);
            const QList<quint32> glyphs = raw.glyphIndexesForString(ink);
            if (!glyphs.isEmpty()) {
                words.push_back({placed.glyphs.size(), glyphs.size()});
                const QList<QPointF> outline = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
                double sum = 0;
                for (const QPointF& a : outline)
                    sum += a.x();
                const double extra = (right - left - sum) / double(glyphs.size());
                double x = left + extra / 2;
                for (qsizetype k = 0; k < glyphs.size(); ++k) {
                    placed.glyphs.push_back(glyphs[k]);
                    placed.positions.push_back(QPointF(x, baseline));
                    x += outline.value(k).x() + extra;
                }
            }
            i = end;
        }
        if (placed.glyphs.isEmpty())
            continue;
        keepInside(placed, words, font, raw, area);
        out.push_back(std::move(placed));
    }
    return out;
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
    for (const PlacedLine& placed : placeGlyphs(text, layout, font, area, raw)) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(placed.glyphs);
        run.setPositions(placed.positions);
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
