// Label text layout as a pure function, on a fixed-width font: every
// character 1 unit wide, so that the expected lines can be read off.
#include "engine/textlayout.h"

#include <QTest>

using ox::LabelLayout;
using ox::layoutText;

namespace {
QStringList linesOf(const QString& text, double width, ox::Align align = ox::Align::Left)
{
    LabelLayout l = layoutText(text, [](QChar) { return 1.0; }, width, 1, align);
    QStringList out;
    for (const ox::LaidLine& ln : l.lines)
        out << text.mid(ln.begin, ln.end - ln.begin);
    return out;
}
}  // namespace

class TextLayout : public QObject {
    Q_OBJECT
private slots:
    void breaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "ab cd" << 5.0 << QStringList{"ab cd"};
        QTest::newRow("empty") << "" << 5.0 << QStringList{""};
        QTest::newRow("blank at the edge is dropped") << "abcde fgh" << 5.0 << QStringList{"abcde", "fgh"};
        QTest::newRow("word moves down whole") << "ab cdef" << 5.0 << QStringList{"ab ", "cdef"};
        QTest::newRow("run carries over and indents") << "abc     de" << 5.0 << QStringList{"abc  ", "  de"};
        QTest::newRow("long run leaves empty lines") << "ab" + QString(14, ' ') + "cd" << 5.0
                                                     << QStringList{"ab   ", "     ", "    ", "cd"};
        QTest::newRow("run then word too long for the rest") << "ab   cdef" << 5.0 << QStringList{"ab   ", "cdef"};
        QTest::newRow("word wider than the label is cut") << "abcdefghij" << 4.0 << QStringList{"abcd", "efgh", "ij"};
        QTest::newRow("cut after a moved word") << "a bcdefgh" << 4.0 << QStringList{"a ", "bcde", "fgh"};
        QTest::newRow("leading blanks take their width") << "   abc" << 5.0 << QStringList{"   ", "abc"};
        QTest::newRow("blanks never merged") << "a  b" << 10.0 << QStringList{"a  b"};
        QTest::newRow("trailing run kept") << "ab   " << 10.0 << QStringList{"ab   "};
    }
    void breaks()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(text, width), lines);
    }

    void positions()
    {
        // The carried-over blanks indent the next word.
        LabelLayout l = layoutText("abc     de", [](QChar) { return 1.0; }, 5, 1);
        QCOMPARE(l.placeOf(8).line, 1);
        QCOMPARE(l.placeOf(8).x, 2.0);
        QCOMPARE(l.placeOf(5).line, -1);  // the blank dropped at the break
    }

    void centred()
    {
        LabelLayout l = layoutText("ab", [](QChar) { return 1.0; }, 6, 1, ox::Align::Center);
        QCOMPARE(l.lines[0].x[0], 2.0);
        // Trailing blanks do not shift a centred line.
        LabelLayout t = layoutText("ab  ", [](QChar) { return 1.0; }, 6, 1, ox::Align::Center);
        QCOMPARE(t.lines[0].x[0], 2.0);
    }

    void nothingBelowTheBottom()
    {
        LabelLayout l = layoutText("aa bb cc dd", [](QChar) { return 1.0; }, 2, 10);
        QCOMPARE(int(l.lines.size()), 4);
        QCOMPARE(l.visibleLines(25), 3);  // a line whose top is inside is drawn, clipped
        QCOMPARE(l.visibleLines(20), 2);
    }

    void overhangMayCrossTheEdge()
    {
        // A glyph whose last unit is spacing still fits; a blank does not.
        auto adv = [](QChar) { return 2.0; };
        LabelLayout l = layoutText("abc", adv, 5, 1, ox::Align::Left, 1);
        QCOMPARE(int(l.lines.size()), 1);
        LabelLayout b = layoutText("ab c", adv, 5, 1, ox::Align::Left, 1);
        QCOMPARE(int(b.lines.size()), 2);
        QCOMPARE(b.lines[1].begin, 3);
    }

    void proportionalWidths()
    {
        // Wide 'm', narrow blank: the break falls where the widths say.
        auto adv = [](QChar c) { return c == 'm' ? 3.0 : c == ' ' ? 0.5 : 1.0; };
        LabelLayout l = layoutText("mm a mm", adv, 8, 1);
        QCOMPARE(int(l.lines.size()), 2);
        QCOMPARE(l.lines[1].begin, 5);
    }
};

QTEST_APPLESS_MAIN(TextLayout)
#include "test_textlayout.moc"
