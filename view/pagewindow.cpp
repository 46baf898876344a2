#include "view/pagewindow.h"

#include "engine/fonts.h"
#include "engine/layercache.h"
#include "engine/pagepainter.h"
#include "engine/rastercache.h"
#include "view/icons.h"
#include "view/keycodes.h"
#include "view/menus.h"
#include "view/pagecanvas.h"
#include "view/style.h"
#include "view/windowframe.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ox {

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

PageWindow::PageWindow(LiveWindow& w) : QWidget(nullptr), live_(&w), def_(w.def())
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
    const int frame = WindowBorder::kWidth;
    layout->setContentsMargins(frame, frame, frame, frame);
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
    border_ = std::make_unique<WindowBorder>(this);
    placeAtDefinedPosition();
}

void PageWindow::placeAtDefinedPosition()
{
    // Border, title bar and menu bar stand outside the client rectangle.
    const QSize client = canvas_->size();
    const int frame = WindowBorder::kWidth;
    const int above = frame + (titleBar_ ? titleBar_->height() : 0) + (menuBar_ ? menuBar_->height() : 0);
    const QPoint o = designOrigin();
    const QPoint clientPos(o.x() + qRound(toPixels(def_.client.left)), o.y() + qRound(toPixels(def_.client.top)));
    const QSize size(client.width() + 2 * frame, client.height() + above + frame);
    setGeometry(QRect(clientPos - QPoint(frame, above), size));
    border_->place(size);
}

bool PageWindow::firstScreenPaint(qreal dpr)
{
    if (painted_ || !live_)
        return false;
    painted_ = true;
    // No title bar shows the icon: it is there for a task bar or switcher,
    // and is set once the window is on the screen (reading it costs the
    // start-up a millisecond).
    if (def_.appIcon && windowIcon().isNull() && !iconPending_) {
        iconPending_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(appIcon()); });
    }
    // The pictures of a live window stay while it is live.
    RasterCache& rasters = RasterCache::instance();
    if (pinned_ != dpr) {
        if (pinned_ > 0)
            rasters.unpin(def_, pinned_);
        rasters.pin(def_, dpr);
        pinned_ = dpr;
    }
    // Once this paint is on the screen: the pictures and the painted layers
    // of the windows that one click here shows, made ahead, in place of those
    // of the window frontmost before.
    QTimer::singleShot(0, this, [this, dpr] {
        if (!live_)
            return;
        std::vector<const PageDef*> next;
        for (const QString& n : def_.shownByOneClick())
            if (!live_->registry().live(n))
                next.push_back(&live_->registry().definition(n));
        RasterCache::instance().renderAhead(picturesOf(next), dpr);
        LayerCache::instance().paintAhead(next, dpr);
    });
    return true;
}

void PageWindow::attach(LiveWindow& w)
{
    Q_ASSERT(!live_ && &w.def() == &def_);
    live_ = &w;
    painted_ = false;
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

PageWindow::~PageWindow()
{
    if (pinned_ > 0)
        RasterCache::instance().unpin(def_, pinned_);
}

void PageWindow::buildMenus()
{
    if (def_.menus.empty())
        return;
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFont(menuBarFont());
    // A bar whose only item has an empty caption still shows as a full strip.
    menuBar_->setMinimumHeight(QFontMetrics(menuBar_->font()).height() + 8);
    // The table of contents fills each submenu when it is first opened.
    fillMenuBar(this, menuBar_, def_.menus, def_.name == kMainWindow, [this](const QString& name) {
        if (live_)
            live_->registry().raise(*live_, name, Event::Click);
    });
}

void PageWindow::buildWidgets()
{
    widgets_.assign(def_.elements.size(), nullptr);
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (size_t i = 0; i < def_.elements.size(); ++i) {
        const Element& e = def_.elements[i];
        QRect r = pixelRect(e.rect).toRect();
        if (e.kind == Kind::Button) {
            auto* b = new QPushButton(e.caption, canvas_);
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
            auto* t = new QLineEdit(canvas_);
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
    painted_ = false;
    // Its pictures go to the bounded cache, for the next instance or none.
    if (pinned_ > 0)
        RasterCache::instance().unpin(def_, pinned_);
    pinned_ = 0;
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

}  // namespace ox
