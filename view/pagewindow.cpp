#include "view/pagewindow.h"

#include "engine/fonts.h"
#include "engine/picturecache.h"
#include "view/messagebox.h"
#include "view/style.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace ox {

namespace {

// The backing store and pixels that a paint on `target` lands in. At a ratio
// other than 1 the device is an image made for each paint over the backing
// store's own pixels.
StoreId storeOf(QWidget* w, QPaintDevice* target)
{
    QBackingStore* store = w->window()->backingStore();
    const void* pixels = target;
    if (target->devType() == QInternal::Image)
        pixels = static_cast<const QImage*>(target)->constBits();
    return StoreId{store, store ? store->handle() : nullptr, w->window()->windowHandle(), pixels};
}

// A widget of Qt's that repaints only where its look changed: look() names
// the state it is painted in, or nothing where that is not to be held.
template <class Base>
class Held : public Base, public HeldPaint {
public:
    using Base::Base;

protected:
    virtual std::optional<QString> look() const = 0;
    void paintEvent(QPaintEvent* e) override
    {
        if (!reuse(this, e, look()))
            Base::paintEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        changed(e);
        Base::changeEvent(e);
    }
};

class PageLineEdit : public Held<QLineEdit> {
public:
    using Held::Held;

protected:
    // An empty box without the focus: nothing scrolls, no caret blinks.
    std::optional<QString> look() const override
    {
        if (hasFocus() || !text().isEmpty())
            return std::nullopt;
        return QStringLiteral("empty %1 %2").arg(isEnabled()).arg(isReadOnly());
    }
};

class PagePushButton : public Held<QPushButton> {
public:
    using Held::Held;

protected:
    std::optional<QString> look() const override
    {
        if (hasFocus() || isDown())
            return std::nullopt;
        return QStringLiteral("%1 %2 ").arg(isEnabled()).arg(isFlat()) + text();
    }
};

class PageMenuBar : public Held<QMenuBar> {
public:
    using Held::Held;

protected:
    // No item highlighted: the bar at rest.
    std::optional<QString> look() const override
    {
        if (activeAction())
            return std::nullopt;
        return QStringLiteral("at rest %1").arg(isEnabled());
    }
};

class View : public WindowView {
public:
    View(LiveWindow& w, WindowPool& pool) : pool_(&pool)
    {
        PageWindow* kept = pool.take(w.def());
        if (kept)
            kept->attach(w);
        window_ = kept ? kept : new PageWindow(w);
    }
    ~View() override
    {
        if (window_)
            window_->deleteLater();
    }
    void elementChanged(int index) override
    {
        if (window_)
            window_->updateElement(index);
    }
    void showWindow(bool firstTime) override
    {
        if (!window_)
            return;
        window_->show();
        if (firstTime) {
            // Focus to the focusable element with the lowest tab position.
            const PageDef& d = window_->def();
            int best = -1;
            for (size_t i = 0; i < d.elements.size(); ++i)
                if (d.elements[i].focusable() && (best < 0 || d.elements[i].tab < d.elements[size_t(best)].tab))
                    best = int(i);
            if (best >= 0)
                if (QWidget* w = window_->widgetFor(d.elements[size_t(best)].name)) {
                    // Show the focus mark at once, as after a key press.
                    window_->setAttribute(Qt::WA_KeyboardFocusChange);
                    w->setFocus(Qt::TabFocusReason);
                }
        }
    }
    void raiseWindow() override
    {
        if (!window_)
            return;
        window_->raise();
        window_->activateWindow();
    }
    PageWindow* window() const { return window_; }
    void destroyWindow() override
    {
        if (!window_)
            return;
        // Off the screen at once; kept for the next instance once the event
        // loop is back, since one of the window's own handlers may still be
        // running.
        window_->detach();
        window_->hide();
        pool_->release(window_);
        window_ = nullptr;
    }

private:
    QPointer<PageWindow> window_;
    WindowPool* pool_;
};

QString menuText(const QString& caption)
{
    QString t = caption;
    t.replace(QLatin1Char('&'), QLatin1String("&&"));
    return t;
}

// Windows-1252 code of a typed character (KeyPress argument).
int cp1252Code(QChar c)
{
    static const char16_t extras[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (extras[i] == u)
            return 0x80 + i;
    return '?';
}

using MenuChoice = std::function<void(const QString&)>;

void fillSubmenu(QWidget* owner, QMenu* sub, const std::vector<MenuItem>& children, bool lazy,
                 const MenuChoice& choose);

void addMenuItems(QWidget* owner, QMenu* parent, const std::vector<MenuItem>& items, bool lazy,
                  const MenuChoice& choose)
{
    for (const MenuItem& m : items) {
        if (m.separator()) {
            parent->addSeparator();
        } else if (!m.children.empty()) {
            fillSubmenu(owner, parent->addMenu(menuText(m.caption)), m.children, lazy, choose);
        } else {
            QAction* a = parent->addAction(menuText(m.caption));
            QObject::connect(a, &QAction::triggered, owner, [choose, name = m.name] { choose(name); });
        }
    }
}

// Fills a submenu now, or when it is first opened.
void fillSubmenu(QWidget* owner, QMenu* sub, const std::vector<MenuItem>& children, bool lazy,
                 const MenuChoice& choose)
{
    if (!lazy) {
        addMenuItems(owner, sub, children, false, choose);
        return;
    }
    // The definition outlives the window: its items stay where they are.
    const std::vector<MenuItem>* items = &children;
    QObject::connect(sub, &QMenu::aboutToShow, owner, [owner, sub, items, choose] {
        if (sub->actions().isEmpty())
            addMenuItems(owner, sub, *items, true, choose);
    });
}

}  // namespace

QPoint PageWindow::designOrigin()
{
    static QPoint origin = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return QPoint(0, 0);
        QRect g = s->availableGeometry();
        int x = g.width() > 800 ? (g.width() - 800) / 2 : 0;
        int y = g.height() > 600 ? (g.height() - 600) / 2 : 0;
        return g.topLeft() + QPoint(x, y);
    }();
    return origin;
}

QIcon appIcon()
{
    static QIcon icon(QStringLiteral(":/icons/app.svg"));
    return icon;
}

QCursor cursorFor(CursorKind k)
{
    static QHash<int, QCursor> cache;
    if (k == CursorKind::Arrow)
        return QCursor(Qt::ArrowCursor);
    auto it = cache.find(int(k));
    if (it != cache.end())
        return *it;
    static const char* files[] = {"", ":/cursors/mouse.svg", ":/cursors/aeroplane.svg", ":/cursors/magnifier.svg",
                                  ":/cursors/scissors.svg"};
    QSvgRenderer r(QString::fromLatin1(files[int(k)]));
    QCursor c(Qt::PointingHandCursor);
    if (r.isValid()) {
        qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
        QPixmap pm(QSize(int(32 * dpr), int(32 * dpr)));
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        r.render(&p, QRectF(0, 0, 32, 32));
        p.end();
        c = QCursor(pm, 16, 16);
    }
    return *cache.insert(int(k), c);
}

PageTitleBar::PageTitleBar(QWidget* window, const QString& caption)
    : QWidget(window), text_(caption), mover_(this)
{
    setFont(widgetFont(FontSpec{}));
    setFixedHeight(stripHeight());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int PageTitleBar::stripHeight()
{
    // The classic strip: 18 pixels, or the caption's line and a small margin.
    return qMax(18, QFontMetrics(widgetFont(FontSpec{})).height() + 4);
}

bool HeldPaint::reuse(QWidget* w, QPaintEvent* e, const std::optional<QString>& look)
{
    QPaintDevice* target = nullptr;
    {
        // The device really painted on: the screen's backing store, or the
        // image that a render of the widget is redirected to.
        QPainter probe(w);
        if (probe.paintEngine())
            target = probe.paintEngine()->paintDevice();
    }
    QBackingStore* store = w->window()->backingStore();
    if (!target || !store || target != store->paintDevice())
        return false;  // a render into an image: drawn whole, nothing recorded
    const StoreId where = storeOf(w, target);
    const QSize pixels(target->width(), target->height());
    const qreal dpr = target->devicePixelRatioF();
    const bool all = (QRegion(w->rect()) - e->region()).isEmpty();
    if (all && valid_ && look && where == where_ && pixels == pixels_ && dpr == dpr_ && *look == look_)
        return true;
    where_ = where;
    pixels_ = pixels;
    dpr_ = dpr;
    look_ = look.value_or(QString());
    valid_ = all && look.has_value();
    return false;
}

void HeldPaint::changed(const QEvent* e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        forget();
}

void PageTitleBar::changeEvent(QEvent* e)
{
    changed(e);
    QWidget::changeEvent(e);
}

void PageBorder::changeEvent(QEvent* e)
{
    changed(e);
    QWidget::changeEvent(e);
}

void PageTitleBar::paintEvent(QPaintEvent* e)
{
    const bool active = window()->isActiveWindow();
    if (reuse(this, e, QString::number(active)))
        return;
    QPainter p(this);
    p.fillRect(rect(), active ? QColor(0, 0, 128) : QColor(128, 128, 128));
    p.setPen(active ? QColor(255, 255, 255) : QColor(192, 192, 192));
    // The caption is laid out once per window; each paint only draws it.
    const QRect text = rect().adjusted(3, 0, -3, 0);
    if (caption_.text().isEmpty()) {
        caption_.setText(fontMetrics().elidedText(text_, Qt::ElideRight, text.width()));
        caption_.setTextFormat(Qt::PlainText);
        caption_.setPerformanceHint(QStaticText::AggressiveCaching);
        caption_.prepare(QTransform(), font());
    }
    p.setFont(font());
    p.drawStaticText(QPointF(text.left(), text.top() + (text.height() - caption_.size().height()) / 2.0), caption_);
}

void PageTitleBar::mousePressEvent(QMouseEvent* e) { mover_.press(e); }
void PageTitleBar::mouseMoveEvent(QMouseEvent* e) { mover_.move(e); }
void PageTitleBar::mouseReleaseEvent(QMouseEvent* e) { mover_.release(e); }

// A double click on the title bar neither maximises nor restores anything.
void PageTitleBar::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

PageBorder::PageBorder(QWidget* window) : QWidget(window) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PageBorder::paintEvent(QPaintEvent* e)
{
    if (reuse(this, e, QStringLiteral("border")))
        return;
    // The whole window's border, two pixels, drawn as filled rows and
    // columns so that it stays sharp at any pixel ratio, in the order that
    // settles the corners; this side shows what falls on it. Drawn once per
    // size and ratio into an image of the side's own, then copied: a
    // column filled row by row costs more than copying the rows.
    QPainter p(this);
    // The ratio of the device really painted on (see PageCanvas::paintEvent).
    QPaintDevice* target = p.paintEngine() && p.paintEngine()->paintDevice() ? p.paintEngine()->paintDevice() : this;
    const qreal dpr = target->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (look_.size() != pixels || look_.devicePixelRatio() != dpr) {
        look_ = QImage(pixels, QImage::Format_RGB32);
        look_.setDevicePixelRatio(dpr);
        QPainter q(&look_);
        const QRect mine = geometry();
        const int w = parentWidget()->width(), h = parentWidget()->height();
        auto fill = [&](const QRect& r, const QColor& c) {
            const QRect part = r & mine;
            if (!part.isEmpty())
                q.fillRect(part.translated(-mine.topLeft()), c);
        };
        auto edge = [&](const QRect& outer, const QColor& light, const QColor& dark) {
            fill(QRect(outer.left(), outer.top(), outer.width(), 1), light);
            fill(QRect(outer.left(), outer.top(), 1, outer.height()), light);
            fill(QRect(outer.left(), outer.bottom(), outer.width(), 1), dark);
            fill(QRect(outer.right(), outer.top(), 1, outer.height()), dark);
        };
        edge(QRect(0, 0, w, h), QColor(223, 223, 223), Qt::black);
        edge(QRect(1, 1, w - 2, h - 2), Qt::white, QColor(128, 128, 128));
    }
    p.drawImage(QPointF(0, 0), look_);
}

PageCanvas::PageCanvas(PageWindow* owner) : QWidget(owner), owner_(owner)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::resetPointer()
{
    pressed_ = -2;
    unsetCursor();
}

std::vector<QString> PageCanvas::canvasTexts() const
{
    // What the canvas draws of each element: text boxes and buttons are
    // widgets of their own.
    const PageDef& def = owner_->def();
    std::vector<QString> texts;
    texts.reserve(def.elements.size());
    for (size_t i = 0; i < def.elements.size(); ++i) {
        const Kind k = def.elements[i].kind;
        const bool widget = k == Kind::TextBox || k == Kind::Button;
        texts.push_back(widget || !owner_->live() ? QString() : owner_->live()->stateText(int(i)));
    }
    return texts;
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The device really painted on: the screen's backing store, or the image
    // that a render of the widget is redirected to.
    QPaintDevice* target = p.paintEngine() && p.paintEngine()->paintDevice() ? p.paintEngine()->paintDevice() : this;
    const qreal dpr = target->devicePixelRatioF();
    const PageDef& def = owner_->def();
    QBackingStore* store = window()->backingStore();
    const bool onScreen = store && target == store->paintDevice();
    const QSize pixels(target->width(), target->height());
    const StoreId where = storeOf(this, target);
    const bool all = (QRegion(rect()) - event->region()).isEmpty();  // the whole canvas
    const std::vector<QString> texts = canvasTexts();
    QImage layer;
    if (!owner_->painted_ && owner_->live()) {
        owner_->painted_ = true;
        owner_->painted();
        owner_->firstTexts_ = texts;
        owner_->firstDpr_ = dpr;
        // The layer a former instance left is not held while this one lives.
        layer = LayerCache::instance().take(def, dpr, texts);
    }
    if (onScreen && all && shown_.valid && shown_.missing.empty() && shown_.where == where &&
        shown_.pixels == pixels && shown_.dpr == dpr && shown_.texts == texts) {
        // The backing store still holds the page as it is now: a kept
        // window shown again for an instance with the same texts.
        RasterCache::instance().screenPainted(devicePixelRatioF());
        return;
    }
    // What the canvas draws on the screen covers the widgets over it: they
    // draw themselves again.
    if (onScreen)
        for (QWidget* w : owner_->widgets_)
            if (auto* held = dynamic_cast<HeldPaint*>(w); held && event->region().intersects(w->geometry()))
                held->forget();
    // The first paint: the layer a former instance left, where it was
    // painted with the same texts, drawn as one image at whole device pixels
    // (the pictures fall where they would be drawn here).
    const QTransform t = p.deviceTransform();
    if (!layer.isNull() && t.type() <= QTransform::TxScale && qFuzzyCompare(t.m11(), dpr) &&
        qFuzzyCompare(t.m22(), dpr) && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy())) {
        p.drawImage(QPointF(0, 0), layer);
        if (onScreen)
            shown_ = Shown{where, pixels, dpr, texts, {}, all};
        RasterCache::instance().screenPainted(devicePixelRatioF());
        return;
    }
    if (onScreen) {
        // On the screen, a picture not rendered yet comes in once a worker
        // has rendered it: the window opens without waiting for it.
        std::vector<int> missing;
        paintPageNoWait(p, def, owner_->live(), owner_->pictures(), dpr,
                        [this, dpr, &missing, &def](const Element& e, const QRectF& r) {
                            missing.push_back(int(&e - def.elements.data()));
                            RasterCache::instance().whenReady(e.image, r.size(), dpr, this,
                                                              [this, r] { update(r.toAlignedRect()); });
                        });
        // A paint of part of the canvas leaves the rest as the paints before
        // drew it, of the same page where nothing asked for a paint since;
        // a picture missing then is drawn now if this paint covers it.
        const bool same = shown_.where == where && shown_.pixels == pixels && shown_.dpr == dpr && shown_.valid;
        if (!all && same)
            for (int i : shown_.missing) {
                const QRect r = pictureImageRect(def.elements[size_t(i)]).toAlignedRect();
                const bool drawn = (QRegion(r) - event->region()).isEmpty();
                if (!drawn && std::find(missing.begin(), missing.end(), i) == missing.end())
                    missing.push_back(i);
            }
        shown_ = Shown{where, pixels, dpr, texts, std::move(missing), all || same};
    } else {
        // Rendered into an image (a grab, a picture of the window): whole.
        paintPage(p, def, owner_->live(), PaintTarget::Screen, owner_->pictures(), dpr);
    }
    // The first paint on a screen of a new ratio renders every picture ahead for it.
    RasterCache::instance().screenPainted(devicePixelRatioF());
}

void PageCanvas::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton ? hitTest(owner_->def(), e->position()) : -2;
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || pressed_ == -2)
        return;
    int target = hitTest(owner_->def(), e->position());
    int was = pressed_;
    pressed_ = -2;
    if (target == was && rect().contains(e->position().toPoint()))
        owner_->clickTarget(target);
}

void PageCanvas::mouseMoveEvent(QMouseEvent* e)
{
    int target = hitTest(owner_->def(), e->position());
    CursorKind k = target >= 0 ? owner_->def().elements[size_t(target)].cursor : CursorKind::Arrow;
    setCursor(cursorFor(k));
}

PageWindow::PageWindow(LiveWindow& w) : PageWindow(w.def()) { live_ = &w; }

PageWindow::PageWindow(const PageDef& def) : QWidget(nullptr), live_(nullptr), def_(def)
{
    // The window manager draws nothing around a page: many of them put boxes
    // and an icon in any title bar of their own, whatever the window asks.
    // A titled window draws its title bar itself; every window draws its
    // border. The caption still names the window for task bars and tools.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setWindowTitle(def_.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The border, title strip, menu bar and canvas cover the whole window:
    // there is no background to fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(frame_, frame_, frame_, frame_);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (titled()) {
        titleBar_ = new PageTitleBar(this, def_.caption);
        layout->addWidget(titleBar_);
    }
    buildMenus();
    if (menuBar_)
        layout->addWidget(menuBar_);  // below the title bar, inside the border
    canvas_ = new PageCanvas(this);
    const QSize client(qRound(toPixels(def_.client.width)), qRound(toPixels(def_.client.height)));
    canvas_->setFixedSize(client);
    layout->addWidget(canvas_);
    buildWidgets();

    // The frame above the client area is the menu bar at the height it is
    // drawn, fixed here so that the layout cannot give it another one.
    if (menuBar_) {
        const int h = menuBar_->heightForWidth(client.width());
        menuBar_->setFixedHeight(qMax(menuBar_->minimumHeight(), h > 0 ? h : menuBar_->sizeHint().height()));
    }
    placeAtDefinedPosition();
}

void PageWindow::placeAtDefinedPosition()
{
    // Border, title bar and menu bar stand outside the client rectangle.
    const QSize client = canvas_->size();
    const int above = frame_ + (titleBar_ ? titleBar_->height() : 0) + (menuBar_ ? menuBar_->height() : 0);
    const QPoint o = designOrigin();
    const QPoint clientPos(o.x() + qRound(toPixels(def_.client.left)), o.y() + qRound(toPixels(def_.client.top)));
    const QSize size(client.width() + 2 * frame_, client.height() + above + frame_);
    setGeometry(QRect(clientPos - QPoint(frame_, above), size));
    placeBorders(this, borders_, frame_);
}

void placeBorders(QWidget* window, std::vector<PageBorder*>& sides, int frame)
{
    // Top and bottom across, left and right between.
    if (sides.empty())
        for (int i = 0; i < 4; ++i)
            sides.push_back(new PageBorder(window));
    const int w = window->width(), h = window->height();
    sides[0]->setGeometry(0, 0, w, frame);
    sides[1]->setGeometry(0, h - frame, w, frame);
    sides[2]->setGeometry(0, frame, frame, h - 2 * frame);
    sides[3]->setGeometry(w - frame, frame, frame, h - 2 * frame);
}

void PageWindow::warmUp()
{
    // The page painted once, off the screen, where its pictures' rasters are
    // ready: this loads the font sizes and glyphs its first paint needs.
    const qreal dpr = devicePixelRatioF();
    if (!RasterCache::instance().allReady(def_, dpr))
        return;
    const std::vector<QString> texts = newWindowTexts(def_);
    // A small image: what is drawn outside it still loads its glyphs, and
    // nothing the size of the page is made and thrown away for each window.
    QImage scratch(QSize(16, 16) * dpr, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(dpr);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    paintPage(p, def_, texts, PaintTarget::Screen, pictures_, dpr);
}

void PageWindow::painted()
{
    // Called at the first paint of each instance.
    // No title bar shows the icon: it is there for a task bar or switcher,
    // and is set once the window is on the screen (reading it costs the
    // start-up a millisecond).
    if (def_.appIcon && windowIcon().isNull() && !iconPending_) {
        iconPending_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(appIcon()); });
    }
    // Windows are made ahead once the first window is on the screen.
    if (live_)
        if (auto* host = dynamic_cast<QtViewHost*>(live_->registry().host()))
            host->firstPaint(live_->registry());
}

void PageWindow::attach(LiveWindow& w)
{
    Q_ASSERT(!live_ && &w.def() == &def_);
    live_ = &w;
    painted_ = false;
    firstTexts_.clear();
    if (QWidget* f = focusWidget())
        f->clearFocus();
    for (size_t i = 0; i < widgets_.size(); ++i) {
        if (auto* t = qobject_cast<QLineEdit*>(widgets_[i])) {
            // setText also clears the undo history, the selection and the
            // modified flag; a box left as it was made needs none of it.
            const QString& s = w.stateText(int(i));
            if (t->text() != s || t->isModified() || t->isUndoAvailable() || t->isRedoAvailable() ||
                t->hasSelectedText() || t->cursorPosition() != s.size())
                t->setText(s);
        } else if (auto* b = qobject_cast<QPushButton*>(widgets_[i])) {
            b->setDown(false);
            b->setText(w.stateText(int(i)));
        }
    }
    if (menuBar_)
        menuBar_->setActiveAction(nullptr);
    canvas_->resetPointer();
    if (titleBar_)
        titleBar_->resetPointer();
    setWindowState(Qt::WindowNoState);
    placeAtDefinedPosition();
}

PageWindow::~PageWindow() = default;

void PageWindow::buildMenus()
{
    if (def_.menus.empty())
        return;
    menuBar_ = new PageMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFont(menuBarFont());
    // A bar whose only item has an empty caption still shows as a full strip.
    menuBar_->setMinimumHeight(QFontMetrics(menuBar_->font()).height() + 8);
    // The table of contents (the main window's menu bar) fills each submenu
    // when it is first opened: building them all up front costs the start-up
    // more than the rest of the main window.
    const bool lazy = def_.name == QLatin1String("Form1");
    const MenuChoice choose = [this](const QString& name) {
        if (live_)
            live_->registry().raise(*live_, name, Event::Click);
    };
    for (const MenuItem& m : def_.menus) {
        if (!m.children.empty()) {
            fillSubmenu(this, menuBar_->addMenu(menuText(m.caption)), m.children, lazy, choose);
        } else {
            QAction* a = menuBar_->addAction(menuText(m.caption));
            connect(a, &QAction::triggered, this, [choose, name = m.name] { choose(name); });
        }
    }
}

void PageWindow::buildWidgets()
{
    widgets_.assign(def_.elements.size(), nullptr);
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (size_t i = 0; i < def_.elements.size(); ++i) {
        const Element& e = def_.elements[i];
        QRect r = pixelRect(e.rect).toRect();
        if (e.kind == Kind::Button) {
            auto* b = new PagePushButton(e.caption, canvas_);
            b->setFont(widgetFont(e.font));
            b->setGeometry(r);
            b->setAutoDefault(false);
            b->setDefault(false);
            b->setFocusPolicy(Qt::StrongFocus);
            b->installEventFilter(this);
            QString name = e.name;
            connect(b, &QPushButton::clicked, this, [this, name] {
                if (live_)
                    live_->registry().raise(*live_, name, Event::Click);
            });
            widgets_[i] = b;
            focusOrder.push_back({e.tab, b});
        } else if (e.kind == Kind::TextBox) {
            auto* t = new PageLineEdit(canvas_);
            t->setFont(widgetFont(e.font));
            t->setGeometry(r);
            t->setAlignment(Qt::AlignCenter);
            t->setFrame(e.border);
            t->setTextMargins(0, 0, 0, 0);
            t->setFocusPolicy(Qt::StrongFocus);
            t->setMaxLength(std::numeric_limits<int>::max());  // no limit on what is typed or pasted
            t->installEventFilter(this);
            int index = int(i);
            connect(t, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                if (live_)
                    live_->userEdited(index, text);
            });
            widgets_[i] = t;
            focusOrder.push_back({e.tab, t});
        }
    }
    std::stable_sort(focusOrder.begin(), focusOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 1; k < focusOrder.size(); ++k)
        QWidget::setTabOrder(focusOrder[k - 1].second, focusOrder[k].second);
}

QWidget* PageWindow::widgetFor(const QString& element) const
{
    int i = def_.indexOf(element);
    return i < 0 ? nullptr : widgets_[size_t(i)];
}

void PageWindow::updateElement(int index)
{
    if (QWidget* w = widgets_[size_t(index)]) {
        if (auto* t = qobject_cast<QLineEdit*>(w)) {
            if (t->text() != live_->stateText(index))
                t->setText(live_->stateText(index));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(live_->stateText(index));
        }
        return;
    }
    // A caption wider than its label is drawn across the label's span of the
    // row: the old one may reach beyond the label too.
    const Element& e = def_.elements[size_t(index)];
    QRectF r = pixelRect(e.rect);
    if (e.roomRight > e.roomLeft)
        r |= QRectF(toPixels(e.roomLeft), r.top(), toPixels(e.roomRight) - toPixels(e.roomLeft), r.height());
    canvas_->update(r.toAlignedRect());
}

void PageWindow::detach()
{
    live_ = nullptr;
    // The next instance of the definition may draw this one's first paint.
    if (painted_)
        LayerCache::instance().keepFor(def_, firstDpr_, std::move(firstTexts_));
    painted_ = false;
}

void PageWindow::clickTarget(int index)
{
    if (!live_)
        return;
    live_->registry().raise(*live_, index < 0 ? QStringLiteral("Form") : def_.elements[size_t(index)].name,
                            Event::Click);
}

bool PageWindow::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress || !live_)
        return QWidget::eventFilter(obj, ev);
    auto* ke = static_cast<QKeyEvent*>(ev);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    if (auto* b = qobject_cast<QPushButton*>(obj)) {
        // Enter presses the focused button, as the space bar does.
        if (enter && ke->modifiers() == Qt::NoModifier) {
            b->click();
            return true;
        }
        return false;
    }
    if (auto* t = qobject_cast<QLineEdit*>(obj)) {
        int code = 0;
        if (enter)
            code = 13;
        else if (ke->key() == Qt::Key_Backspace)
            code = 8;
        else if (ke->key() == Qt::Key_Escape)
            code = 27;
        else if (!ke->text().isEmpty() && ke->text()[0].unicode() != 0x7F)
            code = cp1252Code(ke->text()[0]);
        if (code == 0)
            return false;
        int index = int(std::find(widgets_.begin(), widgets_.end(), t) - widgets_.begin());
        QPointer<QLineEdit> guard(t);
        LiveWindow* w = live_;
        w->registry().raise(*w, def_.elements[size_t(index)].name, Event::KeyPress, &code);
        // The character goes on into the box unless its window went away.
        if (!guard || !live_)
            return true;
        return code == 0 || enter;
    }
    return QWidget::eventFilter(obj, ev);
}

void PageWindow::closeEvent(QCloseEvent* e)
{
    // A close from the window manager runs the window's own Close handler
    // where it has one; any other window is unloaded through the registry.
    e->ignore();
    if (!live_)
        return;
    Registry& reg = live_->registry();
    if (def_.handler(QStringLiteral("Form"), Event::Close))
        reg.raise(*live_, QStringLiteral("Form"), Event::Close);
    else
        reg.unload(def_.name);
}

void PageWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && titleBar_)
        titleBar_->update();
    // No window has a minimise box; where a window manager offers one all
    // the same, the window comes back at once instead of staying hidden
    // with nothing to bring it back where there is no task bar.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            if (windowState() & Qt::WindowMinimized)
                setWindowState(windowState() & ~Qt::WindowMinimized);
        });
    QWidget::changeEvent(e);
}

PageWindow* WindowPool::take(const PageDef& def)
{
    for (auto* list : {&kept_, &prepared_})
        for (auto it = list->begin(); it != list->end(); ++it)
            if (*it && &(*it)->def() == &def) {
                PageWindow* w = *it;
                list->erase(it);
                return w;
            }
    return nullptr;
}

bool WindowPool::has(const PageDef& def) const
{
    for (const auto* list : {&kept_, &pending_, &prepared_})
        for (const QPointer<PageWindow>& w : *list)
            if (w && &w->def() == &def)
                return true;
    return false;
}

void WindowPool::prepare(std::vector<const PageDef*> defs)
{
    const bool idle = toPrepare_.empty();
    toPrepare_.insert(toPrepare_.end(), defs.begin(), defs.end());
    if (idle && !toPrepare_.empty())
        QTimer::singleShot(0, &context_, [this] { prepareNext(); });
}

void WindowPool::prepareNext()
{
    if (toPrepare_.empty())
        return;
    const PageDef* def = toPrepare_.front();
    toPrepare_.erase(toPrepare_.begin());
    if (!has(*def)) {
        auto* w = new PageWindow(*def);
        prepared_.emplace_back(w);
        w->warmUp();
    }
    // One window per pass: the events in between are not kept waiting.
    if (!toPrepare_.empty())
        QTimer::singleShot(0, &context_, [this] { prepareNext(); });
}

void WindowPool::release(PageWindow* w)
{
    pending_.emplace_back(w);
    QTimer::singleShot(0, &context_, [this, p = QPointer<PageWindow>(w)] {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), p), pending_.end());
        if (p)
            keep(p);
    });
}

void WindowPool::keep(PageWindow* w)
{
    // A window shown again in the meantime, or already kept, stays as it is.
    if (w->live() || std::find(kept_.begin(), kept_.end(), w) != kept_.end())
        return;
    kept_.erase(std::remove(kept_.begin(), kept_.end(), nullptr), kept_.end());
    kept_.emplace_back(w);
    while (int(kept_.size()) > kMax) {
        if (kept_.front())
            kept_.front()->deleteLater();
        kept_.erase(kept_.begin());
    }
}

void WindowPool::clear()
{
    for (const auto* list : {&kept_, &pending_, &prepared_})
        for (const QPointer<PageWindow>& w : *list)
            delete w.data();
    kept_.clear();
    pending_.clear();
    prepared_.clear();
    toPrepare_.clear();
}

PageWindow* pageWindowOf(const LiveWindow& w)
{
    auto* v = dynamic_cast<View*>(w.view());
    return v ? v->window() : nullptr;
}

std::unique_ptr<WindowView> QtViewHost::createView(LiveWindow& w) { return std::make_unique<View>(w, pool_); }

void QtViewHost::firstPaint(Registry& reg)
{
    if (painted_)
        return;
    painted_ = true;
    // Every window the user can open; the print sheets are never shown.
    std::vector<const PageDef*> defs;
    for (const QString& n : reg.definitionNames())
        if (const PageDef& d = reg.definition(n); d.kind != WindowKind::PrintSheet && !reg.live(n))
            defs.push_back(&d);
    pool_.prepare(std::move(defs));
}

void QtViewHost::processPendingEvents() { QCoreApplication::processEvents(); }

void QtViewHost::messageBox(const QString& text)
{
    // Over the window whose menu asked for it.
    PageMessageBox box(QString::fromUtf8(kAppTitle), text);
    box.run(QApplication::activeWindow());
}

void QtViewHost::quit() { QCoreApplication::exit(0); }

}  // namespace ox
