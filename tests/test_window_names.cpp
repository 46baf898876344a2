// Every window that a step shows, unloads or prints, and so every print entry
// and every leaf of the table of contents, names a defined window: a
// mistyped window name fails here, not on a click.
#include "engine/model.h"

#include <QTest>

#include <set>

using namespace ox;

namespace {

struct Problem {
    QString where;
    QString window;
};

// The windows named by the steps of every binding of the definitions that
// are not defined.
std::vector<Problem> undefinedTargets(const std::vector<PageDef>& defs)
{
    std::set<QString> defined;
    for (const PageDef& d : defs)
        defined.insert(d.name);
    std::vector<Problem> out;
    for (const PageDef& d : defs)
        for (const Binding& b : d.bindings)
            for (const Step& s : b.handler.steps)
                for (const QString& w : s.windows)
                    if (!defined.count(w))
                        out.push_back({d.name + "." + b.element, w});
    return out;
}

PageDef page(const QString& name, std::vector<Binding> bindings)
{
    PageDef d{.name = name, .caption = name, .client = {0, 0, 3000, 3000}};
    d.bindings = std::move(bindings);
    return d;
}

}  // namespace

Q_DECLARE_METATYPE(ox::Handler)

class WindowNames : public QObject {
    Q_OBJECT
private slots:
    void everyNamedWindowIsDefined()
    {
        QStringList found;
        for (const Problem& p : undefinedTargets(registeredPages()))
            found << p.where + " names " + p.window;
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
    }

    // The program's windows are Form1 to Form56, every number but 53.
    void everyWindowIsWritten()
    {
        QStringList names;
        for (const PageDef& d : registeredPages())
            names << d.name;
        QStringList expected;
        for (int n = 1; n <= 56; ++n)
            if (n != 53)
                expected << QStringLiteral("Form%1").arg(n);
        QCOMPARE(names, expected);
    }

    // Every leaf of the table of contents shows one window through steps, so
    // that the check above covers it.
    void tableOfContentsLeavesAreSteps()
    {
        const PageDef* main = nullptr;
        for (const PageDef& d : registeredPages())
            if (d.name == "Form1")
                main = &d;
        QVERIFY(main);
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
            for (const MenuItem& m : items) {
                if (!m.children.empty()) {
                    walk(m.children);
                    continue;
                }
                if (m.separator())
                    continue;
                const Handler* h = main->handler(m.name, Event::Click);
                QVERIFY2(h && h->steps.size() == 1 && h->steps.front().windows.size() == 1,
                         qPrintable(m.name + " does not show one window"));
            }
        };
        walk(main->menus);
    }

    // The check itself: a step, a print list and an unload with a mistyped
    // name are each found; correct names are not.
    void mistypedNamesAreFound_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("show") << Handler({{Step::Show, {"Form7"}}}) << "Form7";
        QTest::newRow("unload") << Handler({{Step::Unload, {"Form91"}}, {Step::Unload, {"From92"}}}) << "From92";
        QTest::newRow("print list") << Handler({{Step::Print, {"Form91", "Form 92"}}}) << "Form 92";
        QTest::newRow("all defined") << Handler({{Step::Show, {"Form92"}}, {Step::Print, {"Form91", "Form92"}}}) << "";
    }
    void mistypedNamesAreFound()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, wrong);
        std::vector<PageDef> defs = {page("Form91", {{"Command1", Event::Click, handler}}), page("Form92", {})};
        std::vector<Problem> p = undefinedTargets(defs);
        if (wrong.isEmpty()) {
            QVERIFY(p.empty());
        } else {
            QCOMPARE(int(p.size()), 1);
            QCOMPARE(p.front().window, wrong);
            QCOMPARE(p.front().where, QString("Form91.Command1"));
        }
    }
};

QTEST_APPLESS_MAIN(WindowNames)
#include "test_window_names.moc"
