#include "widgets/tab_frame_ui.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "l10n/text_ui.h"
#include "widgets/controls_ui.h"

namespace kelvad {

TabFrame::TabFrame(const char* captionId, QWidget* owner) : QDialog(owner), tabs_(new QTabWidget(this)) {
    setWindowTitle(UiText(captionId));
    SetControlId(tabs_, 1006, QStringLiteral("tabs"), windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 15, 18, 12);
    layout->addWidget(tabs_);
}

void TabFrame::AddPage(const char* captionId, QWidget* page, const char* fallbackCaption) {
    // The page paints its own surface in the system's dialog colour, so the
    // frame's tint shows only around the tab control and behind the tab row.
    page->setAutoFillBackground(true);
    // The frame has no default button: Enter in a page's field must not press
    // whichever Set button happens to be first.
    for (auto* button : page->findChildren<QPushButton*>()) button->setAutoDefault(false);
    tabs_->addTab(page, UiText(captionId, fallbackCaption));
    tabs_->setCurrentIndex(0);
    // Every tab stays in view: no scrolling through a row of hidden tabs.
    tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 8);
}

void TabFrame::keyPressEvent(QKeyEvent* event) {
    // The pages' buttons are never the default (Enter in a field must not
    // send), so a focused button that lets Enter through is clicked here.
    if (IsPlainEnter(event)) {
        if (ClickFocusedButton(this)) return;
        if (enterIsOk_) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Painted rather than set in the palette: a palette colour would spread to
// every page and control inside the frame.
void TabFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    QDialog::paintEvent(event);
}

}  // namespace kelvad
