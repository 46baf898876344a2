// A message in the frame of the program's own windows: the raised border,
// a title strip with the title, the prompt and one OK button.
#pragma once

#include <QDialog>

#include <memory>

namespace ox {

class PageTitleBar;
class WindowBorder;

class PageMessageBox : public QDialog {
public:
    PageMessageBox(const QString& title, const QString& text);
    ~PageMessageBox() override;
    // Shows the message centred over `over` (over the screen without one)
    // and waits until it is closed; the program's other windows take no
    // input meanwhile.
    void run(QWidget* over);

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PageTitleBar* title_;
    std::unique_ptr<WindowBorder> border_;  // made at the first resize, over the rest
};

}  // namespace ox
