#include "view/messagebox.h"

#include "engine/fonts.h"
#include "view/windowframe.h"
#include "view/style.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace ox {

namespace {
constexpr int kFrame = WindowBorder::kWidth;  // the raised border, as on every window
}

PageMessageBox::PageMessageBox(const QString& title, const QString& text) : QDialog(nullptr)
{
    // Nothing of the window manager's around it: no icon, no box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    title_ = new PageTitleBar(this, title);
    outer->addWidget(title_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 12);
    body->setSpacing(14);
    auto* prompt = new QLabel(text);
    prompt->setFont(menuBarFont());
    prompt->setTextFormat(Qt::PlainText);
    prompt->setAlignment(Qt::AlignCenter);
    body->addWidget(prompt);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setFont(widgetFont(FontSpec{}));
    ok->setFixedSize(75, 23);
    ok->setDefault(true);  // Enter presses it, as Space does
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    body->addWidget(ok, 0, Qt::AlignHCenter);
    outer->addLayout(body);

    // The whole title on its strip.
    const int titleWidth = QFontMetrics(title_->font()).horizontalAdvance(title) + 6;
    setMinimumWidth(qMax(titleWidth + 48, 2 * kFrame + 200));
    ok->setFocus();
}

PageMessageBox::~PageMessageBox() = default;

void PageMessageBox::run(QWidget* over)
{
    adjustSize();
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    move(area.center() - rect().center());
    // Kept above the window it speaks for, by a window manager that keeps
    // dialogs over their parent.
    winId();
    if (over && over->windowHandle())
        windowHandle()->setTransientParent(over->windowHandle());
    show();
    raise();
    activateWindow();
    exec();
}

void PageMessageBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange)
        title_->update();
    QDialog::changeEvent(e);
}

void PageMessageBox::resizeEvent(QResizeEvent* e)
{
    if (!border_)
        border_ = std::make_unique<WindowBorder>(this);
    border_->place(size());
    QDialog::resizeEvent(e);
}

}  // namespace ox
