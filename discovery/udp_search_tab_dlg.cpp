#include "discovery/udp_search_tab_dlg.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "discovery/found_printer_job.h"
#include "discovery/param_set_dlg.h"
#include "discovery/udp_datagram.h"
#include "l10n/text_ui.h"
#include "link/send_progress_ui.h"
#include "status/status_query_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/focus_selects_row_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {
namespace {

// A row under the resting pointer becomes the selected one.
constexpr int kHoverSelectMs = 400;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The boxes of this page belong to the main window: the top of the chain of
// owners (the Set Printer dialog's owner).
QWidget* MainWindowOf(QWidget* widget) {
    while (widget->parentWidget()) widget = widget->parentWidget();
    return widget;
}

}  // namespace

CUDPSearchTabDlg::CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent, const SearchContext* context)
    : TabPage(sender, parent),
      context_(context ? *context : SearchContext{}),
      table_(std::make_unique<std::array<DiscoveredPrinter, kTableSize>>()) {
    localAddress_ = context_.findLocalAddress ? context_.findLocalAddress() : FindLocalAddress();

    list_ = new QTreeWidget(this);
    SetControlId(list_, kPrinterList, QStringLiteral("printerList"), QStringLiteral("Printers"));
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("MAC Address"), QStringLiteral("IP Address"), QStringLiteral("Subnet Mask"),
                            QStringLiteral("GateWay")});
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 120);
    list_->setColumnWidth(1, 100);
    list_->setColumnWidth(2, 100);
    list_->setMouseTracking(true);
    SelectCurrentRowOnFocus(list_);
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setSingleShot(true);
    hoverTimer_->setInterval(kHoverSelectMs);
    connect(list_, &QTreeWidget::itemEntered, hoverTimer_, qOverload<>(&QTimer::start));
    connect(hoverTimer_, &QTimer::timeout, this, &CUDPSearchTabDlg::SelectRowUnderPointer);

    // These act on the printer selected in the list, not on the main window's
    // link: their names say so, where the Base page has a "Self Test" of its own.
    const QString selected = UiText("PO_PRINTER_SET_DLG_SERIAL_PRINTER");
    auto* search = NewPageButton(this, kSearchButton, "searchButton", UiText("PO_GSTR_SEARCH"));
    auto* set = NewPageButton(this, kSetButton, "setButton", UiText("PO_GSTR_SET"), selected);
    // Asks the selected printer; the text leaves this button without a
    // command, but a printer's paper and cover are what a technician asks first.
    auto* status = NewPageButton(this, kStatusButton, "statusButton", UiText("PO_IDC_BUTTON_UDP_STATUS"), selected);
    auto* selfTest = NewPageButton(this, kSelfTestButton, "selfTestButton", UiText("PO_GSTR_SELF_TEST"), selected);
    auto* reboot = NewPageButton(this, kRebootButton, "rebootButton", UiText("PO_GSTR_REBOOT"), selected);

    localLabel_ = NewPageLabel(this, kLocalAddressLabel, "localAddressLabel",
                               UiText("PO_IDC_STATIC_UDP_LOCAL_IP") + Text(localAddress_.shown));
    auto* notice = NewPageLabel(this, kNoticeLabel, "noticeLabel", UiText("PO_IDC_STATIC_UDP_NOTICE"));
    notice->setWordWrap(true);
    QPalette blue = notice->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    notice->setPalette(blue);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {search, set, status, selfTest, reboot}) buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(localLabel_);
    layout->addWidget(notice);

    // A second instance of the program cannot receive replies, nor can one
    // whose listener failed later; the page says so rather than showing an
    // empty list for ever. So does a search with no local address to go from.
    ShowListenerState();
    if (localAddress_.noAdapterAddress) {
        SetStatusNotice(addressNotice_, "localAddressNotice", UiText("PO_GSTR_SEARCH_NO_LOCAL_ADDRESS"));
    }

    connect(search, &QPushButton::clicked, this, &CUDPSearchTabDlg::Search);
    connect(set, &QPushButton::clicked, this, &CUDPSearchTabDlg::OnSet);
    connect(status, &QPushButton::clicked, this, &CUDPSearchTabDlg::ShowSelectedStatus);
    connect(selfTest, &QPushButton::clicked, this, [this] { SendToSelected(kFoundPrinterSelfTest); });
    connect(reboot, &QPushButton::clicked, this, [this] { SendToSelected(kFoundPrinterReboot); });

    if (context_.listener) {
        // Called on the listener's thread: only posts the records to this
        // page. The destructor unregisters before the page goes, and Qt drops
        // what is still queued for a deleted page.
        receiverId_ = context_.listener->SetReceiver(
            [this](std::vector<DiscoveredPrinter> printers) {
                QMetaObject::invokeMethod(
                    this, [this, printers = std::move(printers)] { AddPrinters(printers); }, Qt::QueuedConnection);
            },
            [this](const Notice&) {
                QMetaObject::invokeMethod(this, [this] { ShowListenerState(); }, Qt::QueuedConnection);
            });
    }
}

CUDPSearchTabDlg::~CUDPSearchTabDlg() {
    if (context_.listener) context_.listener->ClearReceiver(receiverId_);
}

void CUDPSearchTabDlg::Search() {
    if (!SendSearchRequest()) return;
    RemoveFirstRows(count_);
    // A repeated search still to come keeps what answers this one.
    if (rowsBeforeWait_) rowsBeforeWait_ = 0;
}

void CUDPSearchTabDlg::RepeatSearch() {
    const int stale = rowsBeforeWait_.value_or(count_);
    rowsBeforeWait_.reset();
    if (SendSearchRequest()) RemoveFirstRows(stale);
}

bool CUDPSearchTabDlg::SendSearchRequest() {
    // The operator asks for replies: a listener that failed gets another go
    // (the other program may have let the port go, the error may have passed).
    if (context_.listener && !context_.listener->Running()) {
        static_cast<void>(context_.listener->Restart());  // told by ShowListenerState
        ShowListenerState();
    }
    const DiscoverySettings& settings = context_.settings;
    std::string reason;
    // A failed request changes nothing and shows nothing (the reason goes to
    // the diagnostics with --verbose).
    if (!SendUdpDatagram(localAddress_.source, settings.destinationAddress, settings.destinationPort,
                         std::string(kSearchRequestText), settings.sourcePort, settings.diagnostics, reason)) {
        if (settings.diagnostics) std::fprintf(stderr, "search request: %s\n", reason.c_str());
        return false;
    }
    return true;
}

void CUDPSearchTabDlg::RemoveFirstRows(int rows) {
    rows = std::min(rows, count_);
    if (rows == count_) {
        list_->clear();
    } else {
        for (int i = 0; i < rows; ++i) delete list_->takeTopLevelItem(0);
        std::move(table_->begin() + rows, table_->begin() + count_, table_->begin());
    }
    count_ -= rows;
}

void CUDPSearchTabDlg::ShowListenerState() {
    if (!context_.listener) return;
    const auto failure = context_.listener->Failure();
    if (!failure && !listenerNotice_) return;
    SetStatusNotice(listenerNotice_, "replyPortNotice",
                    failure ? Text(failure->Text() + ": " + failure->detail) + QLatin1Char('\n') +
                                  UiText("PO_GSTR_SEARCH_RETRY_HINT")
                            : QString());
}

void CUDPSearchTabDlg::SetStatusNotice(QLabel*& label, const char* name, const QString& text) {
    if (!label) {
        label = NewPageLabel(this, 0, name, text);
        label->setWordWrap(true);
        QPalette red = label->palette();
        red.setColor(QPalette::WindowText, QColor(192, 0, 0));
        label->setPalette(red);
        layout()->addWidget(label);
    }
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void CUDPSearchTabDlg::AddPrinters(const std::vector<DiscoveredPrinter>& printers) {
    for (const DiscoveredPrinter& printer : printers) {
        if (list_->topLevelItemCount() != count_) {
            MessageBox::Show(MainWindowOf(this), QStringLiteral("Error"), QStringLiteral("Count is error"));
            return;
        }
        if (count_ >= kTableSize) return;  // the table is full: further replies are not listed
        auto* row = new QTreeWidgetItem({Text(MacToText(printer.MacAddress())), Text(printer.Ip()),
                                         Text(printer.SubnetMask()), Text(printer.Gateway())});
        list_->addTopLevelItem(row);
        (*table_)[static_cast<std::size_t>(count_)] = printer;
        ++count_;
    }
}

std::optional<int> CUDPSearchTabDlg::SelectedRow() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    const int row = selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
    if (row < 0 || row >= count_) {
        MessageBox::Show(MainWindowOf(this), Notice::Error("PO_GSTR_PARAM_SET_SELECT_PRINTER"));
        return std::nullopt;
    }
    return row;
}

void CUDPSearchTabDlg::OnSet() {
    const auto row = SelectedRow();
    if (!row) return;
    QWidget* owner = QApplication::activeWindow();
    CParamSetDlg dialog(FoundPrinter(*row), context_.FoundPrinterTcp(), owner ? owner : window());
    if (dialog.exec() != QDialog::Accepted) return;
    // The printer needs a moment for its new settings; the windows stay
    // responsive meanwhile, and a page closed in between searches no more.
    // Precise: a coarse timer may fire up to 5 % early, before the printer is back.
    rowsBeforeWait_ = count_;
    QTimer::singleShot(kRepeatSearchDelayMs, Qt::PreciseTimer, this, &CUDPSearchTabDlg::RepeatSearch);
}

void CUDPSearchTabDlg::SendToSelected(ByteView command) {
    const auto row = SelectedRow();
    if (!row) return;
    const SendJob job = FoundPrinterJob(std::string(FoundPrinter(*row).Ip()),
                                        PrinterCommand(command.begin(), command.end()), context_.FoundPrinterTcp());
    // Off the UI thread behind the progress dialog: the list keeps filling
    // while the printer is reached, and the operator can give up on it.
    StartSendJob(this, UiText("PO_GSTR_SENDING"), job, this, [this](const Outcome& outcome) {
        const Outcome sent = FoundPrinterOutcome(outcome);
        if (!sent.ok()) MessageBox::Show(MainWindowOf(this), sent.failure());
    });
}

void CUDPSearchTabDlg::ShowSelectedStatus() {
    const auto row = SelectedRow();
    if (!row) return;
    // The list keeps filling while the printer is asked.
    const std::string ip(FoundPrinter(*row).Ip());
    ShowPrinterStatus(this, MainWindowOf(this), TcpTarget{ip, context_.FoundPrinterTcp()}, ip + ": ");
}

void CUDPSearchTabDlg::SelectRowUnderPointer() {
    if (QTreeWidgetItem* item = list_->itemAt(list_->viewport()->mapFromGlobal(QCursor::pos()))) {
        list_->setCurrentItem(item);
    }
}

}  // namespace kelvad
