/*
 * A tabbed dialog whose title comes from the message catalog. The constructor tints the frame,
 * then places one QTabWidget inside fixed margins. AddPage adds a page under a translated caption
 * and shows the first tab again.
 */
#include "settings/tab_frame_ui.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/controls_ui.h"
#include "l10n/message_catalog.h"

namespace kelvad {

TabFrame::TabFrame(const char* captionId, QWidget* owner) : QDialog(owner), tabs_(new QTabWidget(this)) {
    setWindowTitle(QString::fromStdString(LoadText(captionId)));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(176, 224, 230));
    setPalette(background);
    setAutoFillBackground(true);

    SetControlId(tabs_, 1006, QStringLiteral("tabs"), windowTitle());
    // Pages keep the system's dialog colour; only the frame is tinted.
    tabs_->setPalette(QGuiApplication::palette());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 15, 18, 12);
    layout->addWidget(tabs_);
}

void TabFrame::AddPage(const char* captionId, QWidget* page, const char* fallbackCaption) {
    // Each page paints its own background, so the frame's tint does not show through it.
    page->setAutoFillBackground(true);
    tabs_->addTab(page, QString::fromStdString(LoadText(captionId, fallbackCaption)));
    // Whatever order pages are added in, the first tab stays the one shown.
    tabs_->setCurrentIndex(0);
}

}  // namespace kelvad
