#include "view/app.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"
#include "engine/layercache.h"
#include "engine/rastercache.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/viewhost.h"
#include "view/printer.h"
#include "view/stacking.h"
#include "view/style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace ox {

void setupApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("ouvrix"));
    app.setApplicationDisplayName(QString());
    // No application-wide window icon: every window without one of its own
    // would take it, and a window manager draws it in the title bar.
    app.setQuitOnLastWindowClosed(false);
    app.setStyle(new PageStyle);
    // What needs no font first, while the font configuration is still being
    // read on a thread of its own (engine/fonts.cpp).
    // Qt's own texts (context menus, message-box buttons) in French.
    static QTranslator qt;
    if (qt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qt);
    loadEmbeddedFonts();
    // Drop-down menus in the face of the menu bars (a menu is a window of
    // its own and takes no font from its bar).
    QApplication::setFont(menuBarFont(), "QMenu");
    app.installEventFilter(new WindowStacking(&app));
}

void renderMainWindowPicturesSoon()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The worker finds the definitions built (beginBuildingPages) or waits
    // for them, while this thread loads the fonts.
    RasterCache::instance().renderAtStartUp(
        [] {
            for (const PageDef& d : registeredPages())
                if (d.name == kMainWindow)
                    return picturesOf({&d});
            return std::vector<PictureJob>();
        },
        screen->devicePixelRatio());
}

static const PageDef* mainWindowDef()
{
    for (const PageDef& d : registeredPages())
        if (d.name == kMainWindow)
            return &d;
    return nullptr;
}

void prepareMainWindowSoon()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (const PageDef* d = mainWindowDef(); d && screen)
        LayerCache::instance().prepareSoon(*d, screen->devicePixelRatio());
}

void paintMainWindowSoon()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (const PageDef* d = mainWindowDef(); d && screen)
        LayerCache::instance().paintSoon(*d, screen->devicePixelRatio(), newWindowTexts(*d));
}

int runProgram(int argc, char** argv)
{
    beginReadingFontConfig();
    beginBuildingPages();
    QApplication app(argc, argv);
    renderMainWindowPicturesSoon();
    prepareMainWindowSoon();
    setupApplication(app);
    paintMainWindowSoon();
    QtViewHost host;
    DefaultPrinterBackend printer;
    Registry reg(&host);
    reg.setPrintBackend(&printer);
    reg.show(kMainWindow);
    return app.exec();
}

}  // namespace ox
