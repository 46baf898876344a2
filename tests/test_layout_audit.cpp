// The layout audit over every defined window, and the title page's letterings.
#include "engine/fonts.h"
#include "tests/support/audit.h"
#include "tests/support/testenv.h"

// Each data row carries one window name, so everyWindow audits one window at a time and a failure
// is reported under that window's name. titleLetterings lays out two captions of Form1 and checks
// the result line by line: at most one word on a line, and the words in the expected order.
class LayoutAudit : public QObject {
    Q_OBJECT
private slots:
    void everyWindow_data()
    {
        QTest::addColumn<QString>("window");
        ox::Registry reg;
        for (const QString& n : reg.definitionNames())
            QTest::newRow(qPrintable(n)) << n;
    }
    void everyWindow()
    {
        QFETCH(QString, window);
        ox::Registry reg;
        QStringList found;
        for (const oxtest::AuditProblem& p : oxtest::auditWindow(reg.definition(window)))
            found << p.text();
        // The problems are gathered before the check, so one run reports all that the audit finds
        // in the window.
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    }

    // Each letter of the two letterings (and "de") stands on a line of its own.
    void titleLetterings()
    {
        ox::Registry reg;
        const ox::PageDef& d = reg.definition("Form1");
        for (const char* name : {"Label1", "Label19"}) {
            const ox::Element* e = d.find(name);
            QVERIFY(e);
            // The caption is laid out in the width inside the border: 2 pixels go on each side, so
            // a bordered label wraps at its width less 4.
            QRectF area = ox::pixelRect(e->rect);
            if (e->border)
                area.adjust(2, 2, -2, -2);
            ox::LabelLayout lay = ox::layoutCaption(e->caption, e->font, area.width(), e->align);
            QStringList words;
            for (const ox::LaidLine& ln : lay.lines) {
                QStringList w = e->caption.mid(ln.begin, ln.end - ln.begin).split(' ', Qt::SkipEmptyParts);
                QVERIFY2(w.size() <= 1, qPrintable(QString("%1 line holds %2").arg(name, w.join(" "))));
                // A blank line stays as an empty entry, so that positions in words count lines;
                // letters drops these entries for the comparison of the order.
                words << (w.isEmpty() ? QString() : w[0]);
            }
            QStringList letters = words;
            letters.removeAll(QString());
            const QStringList expected = QString(name) == "Label1"
                                             ? QStringList{"m", "u", "r", "de", "c", "l", "ô", "t", "u", "r", "e"}
                                             : QStringList{"O", "U", "V", "R", "I", "X"};
            QCOMPARE(letters, expected);
            // indexOf finds the first "r", the one of "mur". With "r" at 2, a blank line at 3 and
            // "de" at 4, the difference is 2; without the blank line it would be 1.
            if (QString(name) == "Label1") {
                // An empty line between the words of "mur de clôture".
                QCOMPARE(words.indexOf("de") - words.indexOf("r"), 2);
                QCOMPARE(words.indexOf("c") - words.indexOf("de"), 2);
            }
        }
    }
};

OX_TEST_MAIN(LayoutAudit)
#include "test_layout_audit.moc"
