#include "view/app.h"

#include "engine/fonts.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/pagewindow.h"
#include "view/printer.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ox {

void setupApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("ouvrix"));
    app.setApplicationDisplayName(QString());
    // No application-wide window icon: every window without one of its own
    // would take it, and a window manager draws it in the title bar.
    app.setQuitOnLastWindowClosed(false);
    loadEmbeddedFonts();
    // Qt's own texts (context menus, message-box buttons) in French.
    static QTranslator qt;
    if (qt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qt);
}

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app);
    QtViewHost host;
    DefaultPrinterBackend printer;
    Registry reg(&host);
    reg.setPrintBackend(&printer);
    reg.show(QStringLiteral("Form1"));
    return app.exec();
}

}  // namespace ox
