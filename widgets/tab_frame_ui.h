#pragma once
// A tabbed dialog around pages: one tab per page, captions from the catalog,
// tab 0 shown first, one page visible at a time, background RGB(176, 224, 230).
// Shared by the Set Printer and Download dialogs.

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

    // Adds a tab captioned LoadText(captionId, fallbackCaption).
    void AddPage(const char* captionId, QWidget* page, const char* fallbackCaption = "");
    QTabWidget* Tabs() const { return tabs_; }

protected:
    // Enter where no push button has the focus is the dialog's OK command.
    void SetEnterIsOk(bool enterIsOk) { enterIsOk_ = enterIsOk; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTabWidget* tabs_;
    bool enterIsOk_ = false;
};

}  // namespace kelvad
