#pragma once
// A tabbed dialog around pages: one tab per page, captions from the catalog,
// tab 0 shown first, one page visible at a time, background RGB(176, 224, 230).
// Shared by the Set Printer and Download dialogs.
//
// Ctrl+Tab and Ctrl+Shift+Tab change pages from any control. The dialog fits
// its screen at any scale: the tab row scrolls, a page larger than the room
// left scrolls inside its tab, and the first size follows the screen.

#include <QColor>
#include <QDialog>

class QTabWidget;

namespace kelvad {

class TabFrame : public QDialog {
    Q_OBJECT
public:
    // Only the frame's own surface has this colour; the pages keep the
    // system's dialog colour.
    static inline const QColor kBackground{176, 224, 230};

    TabFrame(const char* captionId, QWidget* owner);

    // Adds a tab captioned LoadText(captionId, fallbackCaption); the page is
    // named so for assistive technology and its contents scroll.
    void AddPage(const char* captionId, QWidget* page, const char* fallbackCaption = "");
    QTabWidget* Tabs() const { return tabs_; }

protected:
    // Enter where no push button has the focus is the dialog's OK command.
    void SetEnterIsOk(bool enterIsOk) { enterIsOk_ = enterIsOk; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void StepPage(int step);
    void FitScreen();

    QTabWidget* tabs_;
    bool enterIsOk_ = false;
    bool fitted_ = false;
};

}  // namespace kelvad
