// Number reading and two-decimal output of the calculators, as
// pure functions.
#include "calculators/numbers.h"
#include "tests/support/testenv.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace ox::calc;

// Each `_data` slot fills a table and Qt Test runs the slot of the same name once per row; the
// other slots run once. Expected texts are written with a comma, and the bodies that compare texts
// repeat the check with "." after swapping the mark. The default `QLocale` is the one state the
// slots share: two of them change it, and `cleanup()` puts French back.
class Numbers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one. A
    // failing `QCOMPARE` returns from its slot at once, so a reset at the end of that slot would
    // be skipped and the changed locale would leak into the next test.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Each text read with a "," separator (a French system) and with a "."
    // one: "." is a decimal mark on both, "," on the first only.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("onComma");
        QTest::addColumn<double>("onPoint");
        // Both helpers fill the columns in the order text, `onComma`, `onPoint`. `both` is for
        // texts that read alike under either separator, `apart` for those where the comma changes
        // the result.
        auto both = [](const char* tag, const char* text, double v) { QTest::newRow(tag) << text << v << v; };
        auto apart = [](const char* tag, const char* text, double comma, double point) {
            QTest::newRow(tag) << text << comma << point;
        };
        apart("comma as decimal mark", "2,5", 2.5, 2.0);
        apart("comma, two integer digits", "12,9", 12.9, 12.0);
        // With ",", 3.25 times ten is 32.5. With ".", reading ends at the comma, so the exponent
        // behind it is never reached and 3 is left.
        apart("blank, comma and exponent", " 3,25e1", 32.5, 3.0);
        apart("second comma ends it", "1,2,3", 1.2, 1.0);
        apart("comma after a point ends it", "1.2,5", 1.2, 1.2);
        apart("point after a comma ends it", "1,2.5", 1.2, 1.0);
        apart("comma first", ",5", 0.5, 0.0);
        apart("negative with comma", "-0,5", -0.5, 0.0);
        apart("trailing comma", "5,", 5.0, 5.0);
        // A mark without digits after it still belongs to the number, so the exponent applies: 2
        // times ten is 20.
        apart("comma then exponent", "2,e1", 20.0, 2.0);
        both("point on both", "2.5", 2.5);
        both("comma alone", ",", 0.0);
        both("sign and comma alone", "-,", 0.0);
        both("leading blank", " 3", 3.0);
        both("leading blanks and a tab", " \t 7", 7.0);
        both("letters", "abc", 0.0);
        both("empty", "", 0.0);
        both("blanks only", "   ", 0.0);
        both("negative", "-3", -3.0);
        both("plus sign", "+4", 4.0);
        both("exponent", "1e2", 100.0);
        both("capital exponent, negative", "25E-1", 2.5);
        both("exponent with plus", "3e+1", 30.0);
        both("exponent then a comma", "1e2,5", 100.0);
        both("unit after a blank", "12 m", 12.0);
        both("unit right after", "12m", 12.0);
        both("leading point", ".25", 0.25);
        both("trailing point", "5.", 5.0);
        both("second point ends it", "1.2.3", 1.2);
        // An "e" counts as an exponent only when digits follow, with or without a sign between.
        // Otherwise the number ends before it, and the digits already read keep their value.
        both("letter e without digits", "1e", 1.0);
        both("e and sign without digits", "1e+", 1.0);
        both("e then a letter", "2ex", 2.0);
        // Blanks are skipped only ahead of the sign. One between sign and digit ends the reading
        // before any digit is found, which gives 0 and not -3.
        both("sign then blank", "- 3", 0.0);
        both("sign alone", "-", 0.0);
        both("point alone", ".", 0.0);
        both("negative fraction then text", "  -0.5x", -0.5);
        both("no blank skipping inside", "1 2", 1.0);
        both("inf is text", "inf", 0.0);
        both("nan is text", "nan", 0.0);
        // The number is the leading "0" and ends at the "x"; a hexadecimal reading would give 16.
        both("hex is not read", "0x10", 0.0);
        both("underflow reads 0", "1e-999", 0.0);
        both("many zeros", "000000000000000000000000000000042", 42.0);
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(double, onComma);
        QFETCH(double, onPoint);
        QCOMPARE(readNumber(text, ","), onComma);
        QCOMPARE(readNumber(text, "."), onPoint);
    }

    // Magnitudes too large for a double read as infinity with the sign of the text, those too
    // small as 0. `std::isinf` accepts either sign, hence the separate comparison with 0.
    void readingOutOfRange()
    {
        for (const char* sep : {",", "."}) {
            QVERIFY(std::isinf(readNumber("1e999", sep)) && readNumber("1e999", sep) > 0);
            QVERIFY(std::isinf(readNumber("-1e999", sep)) && readNumber("-1e999", sep) < 0);
            // Mantissa and exponent count together: this is 1e395, still above the largest double,
            // about 1.8e308. The next text is 1e-397, below the smallest positive double, about
            // 4.9e-324.
            QVERIFY(std::isinf(readNumber("0.00001e400", sep)));
            QCOMPARE(readNumber("1000e-400", sep), 0.0);
        }
        // The comma forms stay outside the loop because with "." they would end at the comma and
        // read as 0 and 1000.
        QVERIFY(std::isinf(readNumber("0,00001e400", ",")));
        QCOMPARE(readNumber("1000,5e-400", ","), 0.0);
    }

    void readingLongTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // 1 << 20 is 1048576 zeros, the same count as the exponent in the "scaled back" row, so
        // that text is exactly 7 although its digits alone overflow.
        const QString mb(1 << 20, QLatin1Char('0'));
        QTest::newRow("a number, then a megabyte of text") << "2,5" + QString(1 << 20, QLatin1Char('x')) << 2.5;
        QTest::newRow("a megabyte of digits") << "7" + mb << qInf();
        QTest::newRow("a megabyte of digits, scaled back") << "7" + mb + "e-1048576" << 7.0;
        QTest::newRow("a megabyte of zeros after the mark") << "0," + mb + "5" << 0.0;
        QTest::newRow("zeros before the digits") << mb + "42" << 42.0;
        // The exponent is a megabyte of zeros and then a 3, so its value is 3. Its length says
        // nothing about its size.
        QTest::newRow("a megabyte of exponent digits") << "1e" + mb + "3" << 1000.0;
        // 2^53 + 1 lies halfway between two doubles: a non-zero digit far
        // past it rounds up, and without one the tie goes to the even one.
        const QString zeros(2000, QLatin1Char('0'));
        QTest::newRow("halfway, a far digit rounds up") << "9007199254740993," + zeros + "1" << 9007199254740994.0;
        QTest::newRow("halfway, the tie goes to even") << "9007199254740993," + zeros << 9007199254740992.0;
        // The exponent moves the 2001 appended digits behind the mark, so the value is
        // 9007199254740993 plus a tiny fraction, as in the row with the far digit after the comma.
        QTest::newRow("halfway, far digits of the integer part")
            << "9007199254740993" + zeros + "1e-2001" << 9007199254740994.0;
    }

    // A box may hold any amount of text: reading takes the number it begins
    // with, decides the nearest double from every digit it has, and reads
    // far past the digits it keeps.
    void readingLongTexts()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(readNumber(text, ","), value);
    }

    // Reading takes the separator it is given, not the locale's; any
    // separator other than "." is a mark beside ".", even one of two units.
    void readingTakesTheGivenSeparator()
    {
        // The default locale is set against the argument each time: English with ",", then French
        // with ".". A reader that asked the locale would give 1 and 1.5, the reverse of what is
        // expected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(readNumber("1,5", ","), 1.5);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(readNumber("1,5", "."), 1.0);
        const QString arabic = QString(QChar(0x066B));  // the Arabic decimal separator
        QCOMPARE(readNumber("2" + arabic + "5", arabic), 2.5);
        QCOMPARE(readNumber("2.5", arabic), 2.5);
        // With the Arabic separator the comma is ordinary text and ends the number, while "."
        // remains a mark.
        QCOMPARE(readNumber("2,5", arabic), 2.0);
        QCOMPARE(readNumber("1.2" + arabic + "5", arabic), 1.2);
        QCOMPARE(readNumber("2" + arabic + "5", ","), 2.0);
        QCOMPARE(readNumber("2,5", ""), 2.0);  // no separator: "." alone
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("46.2") << 46.2 << "46,2";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 616.0 << "616";
        // The double sum is slightly above 0.3, about 0.30000000000000004. At 15 significant
        // digits the excess disappears, and trailing zeros are not written.
        QTest::newRow("0.1 + 0.2 at 15 digits") << 0.1 + 0.2 << "0,3";
        QTest::newRow("sum of the example") << 1940.4 + 644.49 + 1341.648 + 3432 + 19.8 + 140.8 + 127.6 + 435.6
                                            << "8082,338";
        QTest::newRow("6 x 1.1") << 6 * 1.1 << "6,6";
        QTest::newRow("two thirds") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("negative") << -2.2 << "-2,2";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        // The plain form holds up to 15 integer digits, as in the row above; 1e15 needs 16 and
        // switches to an exponent. At the small end 0.00001 is still plain and 1e-6 is not. The
        // exponent has a sign and at least two digits.
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        QTest::newRow("1.5E+15") << 1.5e15 << "1,5E+15";
        QTest::newRow("0.00001") << 1e-5 << "0,00001";
        QTest::newRow("1E-06") << 1e-6 << "1E-06";
        QTest::newRow("-1.25E-07") << -1.25e-7 << "-1,25E-07";
        QTest::newRow("1E+300") << 1e300 << "1E+300";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void numberTexts()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(numberText(x, ","), text);
        // The texts have no grouping marks, so the only comma to swap is the decimal one.
        QString point = text;
        point.replace(',', '.');
        QCOMPARE(numberText(x, "."), point);
    }

    // The input is text as `numberText` writes it, including its exponent form. Halves round away
    // from zero, and two decimals are shown even for integers.
    void hundredths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up, text 3,465") << "3,465" << "3,47";
        QTest::newRow("just below half") << "3,464999" << "3,46";
        QTest::newRow("half at 0,125") << "0,125" << "0,13";
        QTest::newRow("negative half, away from zero") << "-0,125" << "-0,13";
        QTest::newRow("half a cent") << "0,005" << "0,01";
        QTest::newRow("minus half a cent") << "-0,005" << "-0,01";
        // The sign is dropped when no non-zero digit is left after rounding; "-0,005" above rounds
        // to a whole hundredth and keeps it.
        QTest::newRow("negative that rounds to zero") << "-0,004" << "0,00";
        // Rounding 9,995 up turns 9,99 into 10,00, so the carry passes both decimals and adds an
        // integer digit.
        QTest::newRow("half carries into the integer") << "9,995" << "10,00";
        QTest::newRow("negative carry") << "-9,995" << "-10,00";
        QTest::newRow("carry through nines") << "999,999" << "1000,00";
        QTest::newRow("zero") << "0" << "0,00";
        QTest::newRow("46,2") << "46,2" << "46,20";
        QTest::newRow("1940,4") << "1940,4" << "1940,40";
        QTest::newRow("8082,338") << "8082,338" << "8082,34";
        QTest::newRow("integer") << "616" << "616,00";
        QTest::newRow("negative integer") << "-11" << "-11,00";
        QTest::newRow("at least one integer digit") << "0,5" << "0,50";
        QTest::newRow("exponent form, large") << "1,5E+15" << "1500000000000000,00";
        QTest::newRow("exponent form, small") << "1E-06" << "0,00";
        // 5E-03 is 0,005, exactly half a hundredth, so it rounds up to 0,01. The exponent has to
        // be applied before the rounding digit can be found.
        QTest::newRow("exponent form, small half") << "5E-03" << "0,01";
        QTest::newRow("no number") << "" << "";
    }
    void hundredths()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The qualified name is required: inside the class, plain `hundredths` finds this slot,
        // which takes no arguments, and hides the function under test.
        QCOMPARE(ox::calc::hundredths(text, ","), shown);
        QString t = text, s = shown;
        t.replace(',', '.');
        s.replace(',', '.');
        QCOMPARE(ox::calc::hundredths(t, "."), s);
    }

    // The decimal text is rounded, not the binary double: each of these
    // doubles lies just below its halfway point, its 15-digit text on it.
    void twoWrites_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("3.465") << 3.465 << "3,465" << "3,47";
        QTest::newRow("2.675") << 2.675 << "2,675" << "2,68";
        QTest::newRow("1.005") << 1.005 << "1,005" << "1,01";
        QTest::newRow("-2.675") << -2.675 << "-2,675" << "-2,68";
        QTest::newRow("-1.005") << -1.005 << "-1,005" << "-1,01";
        QTest::newRow("0.125 exact") << 0.125 << "0,125" << "0,13";
        QTest::newRow("-0.125 exact") << -0.125 << "-0,125" << "-0,13";
        QTest::newRow("8.47 x 45") << 7.7 * 1.1 * 45 << "381,15" << "381,15";
        // -3 * 4 is -12, divided by 6.0 gives -2, and times 1.1 gives -2.2. The first text stays
        // as short as possible, the second is padded to two decimals.
        QTest::newRow("-2.2") << -3 * 4 / 6.0 * 1.1 << "-2,2" << "-2,20";
        QTest::newRow("zero") << 0.0 << "0" << "0,00";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "" << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "" << "";
    }
    void twoWrites()
    {
        QFETCH(double, x);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // This confirms the premise of the row: the stored double is below 2.675, so rounding it
        // directly would give 2,67 instead of the expected 2,68.
        if (QByteArray(QTest::currentDataTag()) == "2.675")  // the double itself lies below the half
            QVERIFY(QByteArray::number(x, 'f', 20).startsWith("2.67499999"));
        const auto comma = twoDecimalTexts(x, ",");
        QCOMPARE(comma.first, first);
        QCOMPARE(comma.second, second);
        // The expected texts are overwritten in place, so the comma comparisons have to come
        // before this.
        first.replace(',', '.');
        second.replace(',', '.');
        const auto point = twoDecimalTexts(x, ".");
        QCOMPARE(point.first, first);
        QCOMPARE(point.second, second);
    }

    // The first check sets no locale and relies on French already being the default. The later
    // ones show that each call follows the current default and keeps no earlier answer.
    void separatorFromLocale()
    {
        QCOMPARE(systemDecimalSeparator(), QString(","));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(systemDecimalSeparator(), QString("."));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(systemDecimalSeparator(), QString(","));
    }
};

// The `.moc` include below is needed because a `Q_OBJECT` class defined in a source file has its
// meta-object code compiled in the same unit.
OX_TEST_MAIN(Numbers)
#include "test_numbers.moc"
