// Writes every defined window to PNG at device pixel ratio 1 and 2, as the
// screen shows it, plus its printed sheet, into the folder given.
// --results=TEXT writes TEXT into every result label of the calculator
// windows and print sheets first, to look at long results.
#include "tests/support/testenv.h"

#include "engine/pagepainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv)
{
    oxtest::pinEnvironment();
    QApplication app(argc, argv);
    oxtest::setUpApplication(app);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("render");
    QDir().mkpath(outDir);
    QStringList only;
    QString results;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--results=")))
            results = arg.mid(10);
        else
            only << arg;
    }
    oxtest::Program prog;
    int written = 0;
    for (const QString& name : prog.reg.definitionNames()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        prog.reg.show(name);
        ox::PageWindow* page = prog.page(name);
        if (!page)
            continue;
        if (!results.isEmpty()) {
            ox::LiveWindow* w = prog.reg.live(name);
            const ox::WindowKind kind = w->def().kind;
            if (kind == ox::WindowKind::Calculator || kind == ox::WindowKind::PrintSheet)
                for (const ox::Element& e : w->def().elements)
                    if (e.kind == ox::Kind::Label && e.align == ox::Align::Center && e.caption.isEmpty())
                        w->setCaption(e.name, results);
        }
        for (int dpr : {1, 2}) {
            QImage img(page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(QColor(90, 90, 90));
            page->render(&img);
            img.save(QStringLiteral("%1/%2@%3x.png").arg(outDir, name).arg(dpr));
        }
        // The sheet as the printer gets it, drawn from the definition.
        ox::LiveWindow* w = prog.reg.live(name);
        const ox::PageDef& d = w->def();
        QImage sheet(QSize(d.client.width / ox::kTwipsPerPixel, d.client.height / ox::kTwipsPerPixel) * 2, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(2);
        sheet.fill(Qt::white);
        {
            QPainter p(&sheet);
            p.setRenderHint(QPainter::Antialiasing);
            ox::SvgRendererCache svgs;
            ox::paintPage(p, d, w, ox::PaintTarget::Sheet, svgs, 2);
        }
        sheet.save(QStringLiteral("%1/%2-sheet.png").arg(outDir, name));
        prog.reg.unload(name == QLatin1String("Form1") ? QString() : name);
        ++written;
    }
    printf("rendered %d windows into %s\n", written, qPrintable(outDir));
    return written > 0 ? 0 : 1;
}
