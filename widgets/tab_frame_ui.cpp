#include "widgets/tab_frame_ui.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "l10n/text_ui.h"
#include "widgets/controls_ui.h"

namespace kelvad {
namespace {

// Asks for the room its page wants, and makes do with much less.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QSize frame(2 * frameWidth(), 2 * frameWidth());
        return widget() ? widget()->sizeHint() + frame : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override { return QSize(120, 80); }
};

// Moves the page's controls into a scrolling area that fills the page; the
// page itself stays the tab's widget, with every control below it.
void LetPageScroll(QWidget* page) {
    QLayout* layout = page->layout();
    if (!layout) return;
    auto* content = new QWidget;
    content->setLayout(layout);  // takes the layout and its controls over
    auto* area = new PageScrollArea(page);
    area->setObjectName(QStringLiteral("pageScrollArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The controls take the focus, not the area around them.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

}  // namespace

TabFrame::TabFrame(const char* captionId, QWidget* owner) : QDialog(owner), tabs_(new QTabWidget(this)) {
    setWindowTitle(UiText(captionId));
    SetControlId(tabs_, 1006, QStringLiteral("tabs"), windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 15, 18, 12);
    layout->addWidget(tabs_);
    // A row of tabs wider than the screen scrolls rather than widening the dialog.
    tabs_->setUsesScrollButtons(true);
    tabs_->tabBar()->setExpanding(false);
    // Shortcuts, so that a list or a field with the focus cannot keep the keys.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [this] { StepPage(1); });
    // Shift+Tab arrives as Backtab; Qt matches Ctrl+Shift+Tab to it as well.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated, this,
            [this] { StepPage(-1); });
}

void TabFrame::AddPage(const char* captionId, QWidget* page, const char* fallbackCaption) {
    // The page paints its own surface in the system's dialog colour, so the
    // frame's tint shows only around the tab control and behind the tab row.
    page->setAutoFillBackground(true);
    // The frame has no default button: Enter in a page's field must not press
    // whichever Set button happens to be first.
    for (auto* button : page->findChildren<QPushButton*>()) button->setAutoDefault(false);
    const QString caption = UiText(captionId, fallbackCaption);
    if (page->accessibleName().isEmpty()) page->setAccessibleName(caption);
    LetPageScroll(page);
    tabs_->addTab(page, caption);
    tabs_->setCurrentIndex(0);
}

void TabFrame::StepPage(int step) {
    const int count = tabs_->count();
    if (count == 0) return;
    QWidget* focus = focusWidget();
    const bool onTabRow = focus == tabs_->tabBar();
    // Off the old page first: Qt would carry the focus over to the new page
    // itself, without the Tab reason that selects a field's text.
    if (!onTabRow) tabs_->tabBar()->setFocus(Qt::OtherFocusReason);
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
    if (onTabRow) return;
    // Into the new page as Tab enters a control, so a field's text is
    // selected and typing replaces it.
    QWidget* page = tabs_->currentWidget();
    for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        if (!page->isAncestorOf(next)) break;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(page)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    tabs_->tabBar()->setFocus(Qt::TabFocusReason);
}

void TabFrame::showEvent(QShowEvent* event) {
    if (!fitted_) {
        fitted_ = true;
        FitScreen();
    }
    QDialog::showEvent(event);
}

void TabFrame::FitScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    // Room for the window frame the window manager adds around the dialog.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = screen->availableGeometry().size() - QSize(2 * 8, titleBar + 2 * 8);
    resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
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
