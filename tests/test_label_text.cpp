// How label text is drawn with the outline faces: the letters of a word
// evenly spaced across the span the layout gives the word, and a line that
// the layout admits drawn whole inside its label, at ratio 1 and 2.
#include "engine/fonts.h"
#include "tests/support/testenv.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace ox;

Q_DECLARE_METATYPE(ox::FontSpec)

namespace {

FontSpec msss(bool bold)
{
    FontSpec f;
    f.bold = bold;
    return f;
}

// The text drawn at a ratio, black on white, on an image of `size` design pixels.
QImage drawn(const QString& text, const LabelLayout& lay, const FontSpec& font, const QRectF& area, QSize size,
             int dpr)
{
    QImage img(size * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawLayout(p, text, lay, font, area, Qt::black);
    return img;
}

// The columns, in design pixels, between which an image holds ink.
std::pair<double, double> inkColumns(const QImage& img)
{
    const double dpr = img.devicePixelRatio();
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first / dpr, (last + 1) / dpr};
}

}  // namespace

class LabelText : public QObject {
    Q_OBJECT
private slots:
    // Inside a word each glyph's step to the next is its own outline
    // advance plus one extra, the same for every letter of the word; the
    // word's cells start where the layout puts the word and end where its
    // last character's advance ends. Drawn at either ratio, the word's ink
    // stays within that span.
    void evenLetterSpacing_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<FontSpec>("font");
        QTest::addColumn<int>("dpr");
        for (const char* word : {"poteaux", "parpaings", "intermédiaires"})
            for (bool bold : {true, false})
                for (int dpr : {1, 2})
                    QTest::addRow("%s, %s, ratio %d", word, bold ? "bold" : "plain", dpr)
                        << QString::fromUtf8(word) << msss(bold) << dpr;
        FontSpec big = msss(true);
        big.centiPoints = 1200;
        QTest::addRow("poteaux, bold 12 pt, ratio 2") << QString("poteaux") << big << 2;
    }
    void evenLetterSpacing()
    {
        QFETCH(QString, word);
        QFETCH(FontSpec, font);
        QFETCH(int, dpr);
        // The word after another, so that its span starts inside the line.
        const QString text = "Les " + word;
        const QRectF area(10, 4, 200, 20);
        const LabelLayout lay = layoutCaption(text, font, area.width(), Align::Left);
        QCOMPARE(int(lay.lines.size()), 1);
        const FontMetrics m(font);
        const int first = 4;
        const double start = area.left() + lay.lines[0].x[first];
        const double end = area.left() + lay.lines[0].x[size_t(text.size() - 1)] + m.advance(text.back());

        const QRawFont& raw = m.rawFont();
        const std::vector<PlacedLine> placed = placeGlyphs(text, lay, font, area, raw);
        QCOMPARE(int(placed.size()), 1);
        QCOMPARE(placed[0].glyphs.size(), qsizetype(3 + word.size()));
        const QList<quint32> glyphs = placed[0].glyphs.mid(3);
        const QList<QPointF> pos = placed[0].positions.mid(3);
        const QList<QPointF> outline = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        const double extra = pos[1].x() - pos[0].x() - outline[0].x();
        for (qsizetype k = 1; k + 1 < pos.size(); ++k)
            QVERIFY2(qAbs(pos[k + 1].x() - pos[k].x() - outline[k].x() - extra) < 1e-9,
                     qPrintable(QString("step after '%1'").arg(word[k])));
        QVERIFY2(qAbs(pos.front().x() - extra / 2 - start) < 1e-9, qPrintable(QString::number(pos.front().x())));
        QVERIFY2(qAbs(pos.back().x() + outline.back().x() + extra / 2 - end) < 1e-9,
                 qPrintable(QString::number(pos.back().x())));
        // The extra is what the face's widths differ by, a fraction of a pixel.
        QVERIFY2(qAbs(extra) < 1.5, qPrintable(QString::number(extra)));

        // Drawn alone, the word's ink lies in its span and fills it.
        QString alone = text;
        alone.replace(0, first - 1, QString(first - 1, ' '));
        const auto [inkLeft, inkRight] = inkColumns(drawn(alone, lay, font, area, QSize(230, 30), dpr));
        QVERIFY2(inkLeft >= start - 0.5 && inkLeft <= start + 1.5, qPrintable(QString("%1 %2").arg(inkLeft).arg(start)));
        QVERIFY2(inkRight <= end + 0.5 && inkRight >= end - 1.5, qPrintable(QString("%1 %2").arg(inkRight).arg(end)));
    }

    // A line that the layout admits keeps its ink whole and inside its
    // label, where the outline glyphs reach past their cells: a line that
    // the bold spacing pixel lets end one pixel past the right edge, a line
    // whose outline glyphs are wider than their cells in a label just as wide
    // as the line's advances, glyphs whose ink begins before their origin at
    // the left edge. `spare` is the label's width beyond what the layout
    // needs to admit the line.
    void admittedLineDrawnWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FontSpec>("font");
        QTest::addColumn<double>("spare");
        QTest::addColumn<int>("dpr");
        FontSpec title;
        title.face = Face::Arial;
        title.centiPoints = 4500;
        title.italic = true;
        for (int dpr : {1, 2}) {
            QTest::addRow("line one pixel wider than the label, ratio %d", dpr)
                << QString("posez-le sur le mortier en alignant") << msss(true) << 0.0 << dpr;
            QTest::addRow("outline wider than the cells, plain, ratio %d", dpr)
                << QString("vous suffit") << msss(false) << 0.0 << dpr;
            QTest::addRow("underscore at the left edge, ratio %d", dpr)
                << QString::fromUtf8("_ Posez la 2ème planche") << msss(true) << 20.0 << dpr;
            QTest::addRow("italic X at the left edge, ratio %d", dpr) << QString("X") << title << 20.0 << dpr;
        }
    }
    void admittedLineDrawnWhole()
    {
        QFETCH(QString, text);
        QFETCH(FontSpec, font);
        QFETCH(double, spare);
        QFETCH(int, dpr);
        const FontMetrics m(font);
        const LabelLayout wide = layoutCaption(text, font, 1e6, Align::Left);
        const double width = wide.lines[0].inkWidth - m.overhang() + spare;
        // Room below the line for the descenders: the sides are what is checked.
        const QRectF area(20, 6, width, m.lineHeight() + 4);
        const LabelLayout lay = layoutCaption(text, font, area.width(), Align::Left);
        QCOMPARE(int(lay.lines.size()), 1);
        const QSize size(int(width) + 40, int(area.bottom()) + 6);

        // Drawn without any clip, the glyphs where the label places them...
        QImage free(size * dpr, QImage::Format_RGB32);
        free.setDevicePixelRatio(dpr);
        free.fill(Qt::white);
        {
            QPainter p(&free);
            p.setRenderHint(QPainter::Antialiasing);
            for (const PlacedLine& l : placeGlyphs(text, lay, font, area, m.rawFont())) {
                QGlyphRun run;
                run.setRawFont(m.rawFont());
                run.setGlyphIndexes(l.glyphs);
                run.setPositions(l.positions);
                p.drawGlyphRun(QPointF(), run);
            }
        }
        // ...lie inside the label, and the label's own drawing cuts none of them.
        const auto [inkLeft, inkRight] = inkColumns(free);
        QVERIFY2(inkLeft >= area.left() && inkRight <= area.right(),
                 qPrintable(QString("ink %1 to %2 in %3 to %4").arg(inkLeft).arg(inkRight).arg(area.left()).arg(area.right())));
        QCOMPARE(drawn(text, lay, font, area, size, dpr), free);
    }

    // Every character of the French texts, alone as the first or the last
    // word of a line, in each face at the sizes the pages use: moved in by
    // whole pixels exactly when its ink (its outline's bounds) would cross
    // that side of the label, by just enough; left in its span otherwise.
    void edgeGlyphMovedOnlyWhenItsInkCrosses()
    {
        QString chars;
        for (char16_t c = 0x21; c < 0x17F; ++c)
            if (QChar(c).isPrint() && !QChar(c).isSpace())
                chars += QChar(c);
        std::vector<FontSpec> fonts;
        for (int cp : {825, 975, 1200, 1400, 1950, 2400})
            for (int style = 0; style < 4; ++style) {
                FontSpec f;
                f.centiPoints = cp;
                f.bold = style & 1;
                f.italic = style & 2;
                fonts.push_back(f);
            }
        FontSpec title;
        title.face = Face::Arial;
        title.centiPoints = 4500;
        title.italic = true;
        fonts.push_back(title);
        int moved = 0;
        for (const FontSpec& font : fonts) {
            const FontMetrics m(font);
            const QRawFont raw = m.rawFont();
            for (QChar c : chars) {
                const quint32 glyph = raw.glyphIndexesForString(QString(c)).value(0);
                const QRectF ink = raw.pathForGlyph(glyph).boundingRect();
                if (ink.isEmpty())
                    continue;
                // Where the glyph stands in its span as a word between two others.
                const QString middle = QString("x ") + c + " x";
                const QRectF wide(20, 6, 1e4, m.lineHeight());
                const LabelLayout midLay = layoutCaption(middle, font, wide.width(), Align::Left);
                const double inSpan = placeGlyphs(middle, midLay, font, wide, raw)[0].positions[1].x() -
                                      (wide.left() + midLay.lines[0].x[2]);
                auto check = [&](const QString& text, bool first) {
                    const LabelLayout all = layoutCaption(text, font, 1e4, Align::Left);
                    const QRectF area(20, 6, all.lines[0].inkWidth - m.overhang(), m.lineHeight());
                    const LabelLayout lay = layoutCaption(text, font, area.width(), Align::Left);
                    QCOMPARE(int(lay.lines.size()), 1);
                    const std::vector<PlacedLine> placed = placeGlyphs(text, lay, font, area, raw);
                    const int at = first ? 0 : int(placed[0].positions.size()) - 1;
                    const double unmoved = area.left() + lay.lines[0].x[first ? 0 : text.size() - 1] + inSpan;
                    const double cross = first ? area.left() - (unmoved + ink.left())
                                               : unmoved + ink.right() - area.right();
                    const double expected = cross > 0 ? std::ceil(cross) : 0;
                    const double shift = std::abs(placed[0].positions[at].x() - unmoved);
                    QVERIFY2(std::abs(shift - expected) < 1e-9,
                             qPrintable(QString("%1 at %2 %3 pt: moved %4, its ink crossing by %5")
                                            .arg(c)
                                            .arg(first ? "the left" : "the right")
                                            .arg(font.centiPoints / 100.0)
                                            .arg(shift)
                                            .arg(cross)));
                    moved += expected > 0;
                };
                check(QString(c) + " x", true);
                check(QString("x ") + c, false);
            }
        }
        QVERIFY(moved > 0);  // the table holds glyphs that cross
    }
};

OX_TEST_MAIN(LabelText)
#include "test_label_text.moc"
