#include "app/main_dlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdlib>

#include "app/printer_set_dlg.h"
#include "devices/device_enumeration.h"
#include "devices/list_order.h"
#include "download/download_dlg.h"
#include "l10n/text_ui.h"
#include "link/cups_library.h"
#include "link/ethernet_dlg.h"
#include "link/port_config_dlg.h"
#include "status/status_query_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/labelled_list_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {
namespace {

constexpr const char* kCaptionVersion = " v1.1";

class SystemDeviceEvents : public DeviceEvents {
public:
    int Fd() const override { return monitor_.Fd(); }
    bool TakeEvents() override { return monitor_.TakeEvents(); }

private:
    DeviceMonitor monitor_;
};

// The program's icon at the sizes the window manager asks for; the images
// are compiled into the program (absent in tests, which then show none).
// Read as the PNGs they are, with Qt's own reader: left to find the format,
// Qt first asks every image plugin whether it knows the file, loading each of
// them and their libraries into a start that needs none.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/icons/kelvad-printer-tool-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Modal dialogs are owned by whichever window is active when they open (a
// box may be up over the main window), the main window when none is.
QWidget* ActiveOwner(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}

}  // namespace

MainWindowSources MainWindowSources::System() {
    MainWindowSources sources;
    sources.portEntries = [] { return PortListEntries(ListPorts()); };
    sources.printQueues = [] { return FindPrintQueues(); };
    sources.findUsbPrinter = [] { return FindUsbPrinter(); };
    sources.deviceEvents = []() -> std::unique_ptr<DeviceEvents> { return std::make_unique<SystemDeviceEvents>(); };
    // The environment may point the search elsewhere; a value it cannot
    // read leaves the printers' defaults.
    if (auto settings = ReadDiscoveryEnvironment([](const char* name) { return std::getenv(name); })) {
        sources.discovery = *settings;
    }
    sources.discoveryListener = [](const DiscoverySettings& settings) {
        return std::make_unique<DiscoveryListener>(settings);
    };
    sources.localAddress = [] { return FindLocalAddress(); };
    return sources;
}

CMainDlg::CMainDlg(QWidget* parent) : CMainDlg(MainWindowSources::System(), parent) {}

CMainDlg::CMainDlg(MainWindowSources sources, QWidget* parent) : QDialog(parent), sources_(std::move(sources)) {
    // A main window, not a transient dialog: it has a taskbar entry and a
    // minimise box, but no maximise box, as its size is fixed.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setWindowTitle(QStringLiteral("KelvadPrinterTool") + QLatin1String(kCaptionVersion));

    BuildControls();
    sender_.SetFailureHint([this] { return QueueHint(); });
    portRadio_->setChecked(true);
    queueList_->setEnabled(false);
    // Once, for the life of the window; a failure to bind is kept by the
    // listener and told on the Search Printer page.
    if (sources_.discoveryListener) {
        listener_ = sources_.discoveryListener(sources_.discovery);
        if (listener_) static_cast<void>(listener_->Start());
    }
    FillPortList();
    // Listing the queues loads libcups and its thirty libraries: it waits
    // until the window has been drawn (see paintEvent), or until the event
    // loop runs for a window that is not shown.
    queueListPending_ = static_cast<bool>(sources_.printQueues);
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) StartQueueListing();
    });
    // Watching starts before the first search, so a printer plugged in
    // between the two is not missed.
    WatchDeviceChanges();
    UpdateUsbChoice();
    SetTexts();

    // Centre on the screen the window will appear on.
    adjustSize();
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

CMainDlg::~CMainDlg() {
    // A queue listing still under way finishes on its own; its result is dropped.
    queueWatcher_.disconnect(this);
    // The notifier goes before the monitor whose descriptor it watches.
    delete deviceNotifier_;
}

void CMainDlg::BuildControls() {
    group_ = new QGroupBox(this);
    usbRadio_ = new QRadioButton(QStringLiteral("USB"), group_);
    portRadio_ = new QRadioButton(group_);
    portList_ = new QComboBox(group_);
    configPortButton_ = new QPushButton(group_);
    driverRadio_ = new QRadioButton(group_);
    queueList_ = new QComboBox(group_);
    setPrinterButton_ = new QPushButton(this);
    downloadButton_ = new QPushButton(this);
    statusButton_ = new QPushButton(this);

    SetControlId(group_, kMainGroup, QStringLiteral("mainGroup"));
    SetControlId(usbRadio_, kUsbRadio, QStringLiteral("usbRadio"), QStringLiteral("USB"));
    SetControlId(portRadio_, kPortRadio, QStringLiteral("portRadio"));
    SetControlId(portList_, kPortList, QStringLiteral("portList"));
    SetControlId(configPortButton_, kConfigPortButton, QStringLiteral("configPortButton"));
    SetControlId(driverRadio_, kDriverRadio, QStringLiteral("driverRadio"));
    SetControlId(queueList_, kQueueList, QStringLiteral("queueList"));
    SetControlId(setPrinterButton_, kSetPrinterButton, QStringLiteral("setPrinterButton"));
    SetControlId(downloadButton_, kDownloadButton, QStringLiteral("downloadButton"));
    SetControlId(statusButton_, kStatusButton, QStringLiteral("statusButton"));
    LabelListBy(portList_, portRadio_);
    LabelListBy(queueList_, driverRadio_);

    auto* radios = new QButtonGroup(this);
    radios->setExclusive(true);
    radios->addButton(usbRadio_);
    radios->addButton(portRadio_);
    radios->addButton(driverRadio_);

    // No button is the default one: Enter on a radio button or a list is the
    // window's OK command, while a focused button still takes Enter (see
    // keyPressEvent).
    for (QPushButton* button : {configPortButton_, setPrinterButton_, downloadButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The lists keep one width whatever arrives later (the queue list fills
    // after the window is up); their pop-ups widen to show long names.
    for (QComboBox* list : {portList_, queueList_}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(22);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    configPortButton_->setMinimumWidth(120);
    for (QPushButton* button : {setPrinterButton_, downloadButton_}) {
        button->setMinimumSize(150, 34);
    }

    auto* grid = new QGridLayout(group_);
    grid->setContentsMargins(32, 18, 26, 18);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // Radio buttons keep their own size, so the whole button is where it reacts.
    grid->addWidget(usbRadio_, 0, 0, Qt::AlignLeft);
    grid->setRowMinimumHeight(1, 12);  // the form sets the USB choice apart from the two lists
    grid->addWidget(portRadio_, 2, 0, Qt::AlignLeft);
    grid->addWidget(portList_, 2, 1);
    grid->addWidget(configPortButton_, 3, 1, Qt::AlignRight);
    grid->addWidget(driverRadio_, 4, 0, Qt::AlignLeft);
    grid->addWidget(queueList_, 4, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(setPrinterButton_);
    buttons->addSpacing(24);
    buttons->addWidget(downloadButton_);
    // After the two buttons of the form, so their places stay as they were.
    buttons->addSpacing(24);
    buttons->addWidget(statusButton_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 20, 26, 18);
    layout->setSpacing(18);
    layout->addWidget(group_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window is not resizable

    // The checked state decides, whatever changed it: a click, the arrow
    // keys, or a screen reader's toggle action, which clicks nothing.
    auto onChecked = [this](QRadioButton* radio, void (CMainDlg::*handler)()) {
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) (this->*handler)();
        });
    };
    onChecked(portRadio_, &CMainDlg::OnPortChosen);
    onChecked(driverRadio_, &CMainDlg::OnDriverChosen);
    onChecked(usbRadio_, &CMainDlg::OnUsbChosen);
    connect(configPortButton_, &QPushButton::clicked, this, &CMainDlg::OnConfigPortClicked);
    connect(setPrinterButton_, &QPushButton::clicked, this, &CMainDlg::OnSetPrinterClicked);
    connect(downloadButton_, &QPushButton::clicked, this, &CMainDlg::OnDownloadClicked);
    connect(statusButton_, &QPushButton::clicked, this, &CMainDlg::OnStatusClicked);
}

void CMainDlg::SetTexts() {
    group_->setTitle(UiText("PO_IDC_STATIC_MAIN_GROUP"));
    portRadio_->setText(UiText("PO_IDC_RADIO_SELECT_PORT"));
    configPortButton_->setText(UiText("PO_IDC_BUTTON_CONFIG_PORT"));
    driverRadio_->setText(UiText("PO_IDC_RADIO_SELECT_DRIVER"));
    setPrinterButton_->setText(UiText("PO_IDC_BUTTON_SET"));
    downloadButton_->setText(UiText("PO_IDC_BUTTON_DOWNLOAD"));
    statusButton_->setText(UiText("PO_IDC_BUTTON_UDP_STATUS"));
    setWindowTitle(UiText("PO_GSTR_KELVAD_MAIN_DLG_CAPTION") + QLatin1String(kCaptionVersion));

    // Assistive technology reads the labels; a list is named by its radio
    // (and labelled by it, see LabelListBy).
    group_->setAccessibleName(group_->title());
    portRadio_->setAccessibleName(portRadio_->text());
    portList_->setAccessibleName(portRadio_->text());
    configPortButton_->setAccessibleName(configPortButton_->text());
    driverRadio_->setAccessibleName(driverRadio_->text());
    queueList_->setAccessibleName(driverRadio_->text());
    setPrinterButton_->setAccessibleName(setPrinterButton_->text());
    downloadButton_->setAccessibleName(downloadButton_->text());
    statusButton_->setAccessibleName(UiText("PO_GSTR_PRINTER_STATUS"));
}

void CMainDlg::FillPortList() {
    std::vector<std::string> entries = sources_.portEntries ? sources_.portEntries() : std::vector<std::string>{};
    SortListEntries(entries);
    for (const auto& entry : entries) portList_->addItem(QString::fromStdString(entry));
    if (portList_->count() > 0) portList_->setCurrentIndex(0);
}

void CMainDlg::StartQueueListing() {
    if (!sources_.printQueues || queueListingStarted_) return;
    queueListingStarted_ = true;
    connect(&queueWatcher_, &QFutureWatcher<PrintQueueList>::finished, this,
            [this] { FillQueueList(queueWatcher_.result()); });
    // The listing runs on a worker with its own copy of the source, so it never
    // touches the window, which may be gone when it ends.
    queueWatcher_.setFuture(QtConcurrent::run([source = sources_.printQueues] { return source(); }));
}

void CMainDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // After this frame is on the screen, not before.
    if (!queueListingStarted_) QTimer::singleShot(0, this, &CMainDlg::StartQueueListing);
}

bool CMainDlg::QueueListPending() const {
    return queueListPending_;
}

void CMainDlg::FillQueueList(PrintQueueList queues) {
    queueListPending_ = false;
    if (queues.unavailable) queuesUnavailable_ = CupsUnavailableLine(*queues.unavailable);
    SortListEntries(queues.names);
    for (const auto& queue : queues.names) queueList_->addItem(QString::fromStdString(queue));
    if (queueList_->count() > 0) {
        queueList_->setCurrentIndex(0);
        queueList_->view()->setMinimumWidth(queueList_->view()->sizeHintForColumn(0) + 24);
    }
    emit queueListFilled();
}

// "Printer Driver:" may be chosen while the queue list is empty; the send
// then fails to open a queue without a name, and this says why.
std::string CMainDlg::QueueHint() const {
    if (state_.link.kind != LinkKind::PrintQueue || !state_.link.name.empty()) return {};
    if (queueListPending_ || queueList_->count() > 0) return LoadText("PO_GSTR_PRINT_QUEUES_PENDING");
    if (!queuesUnavailable_.empty()) return queuesUnavailable_;
    return LoadText("PO_GSTR_NO_PRINT_QUEUE");
}

void CMainDlg::UpdateUsbChoice() {
    std::optional<std::string> found = sources_.findUsbPrinter ? sources_.findUsbPrinter() : std::nullopt;
    // The path is kept when the printer goes away: a send on the USB link
    // then fails to open it and says so.
    if (found) usbDevicePath_ = *found;
    usbRadio_->setEnabled(found.has_value());
}

void CMainDlg::WatchDeviceChanges() {
    if (!sources_.deviceEvents) return;
    deviceEvents_ = sources_.deviceEvents();
    if (!deviceEvents_ || deviceEvents_->Fd() < 0) return;
    deviceNotifier_ = new QSocketNotifier(deviceEvents_->Fd(), QSocketNotifier::Read, this);
    connect(deviceNotifier_, &QSocketNotifier::activated, this, &CMainDlg::OnDeviceEvents);
}

void CMainDlg::OnDeviceEvents() {
    if (deviceEvents_->TakeEvents()) UpdateUsbChoice();
}

LinkSelection CMainDlg::CurrentSelection() const {
    LinkSelection selection;
    selection.radio = portRadio_->isChecked()     ? LinkRadio::Port
                      : driverRadio_->isChecked() ? LinkRadio::PrintQueue
                                                  : LinkRadio::Usb;
    selection.portText = portList_->currentText().toStdString();
    selection.queueText = queueList_->currentText().toStdString();
    selection.usbDevicePath = usbDevicePath_;
    return selection;
}

void CMainDlg::CaptureLinkSelection() {
    kelvad::CaptureLinkSelection(CurrentSelection(), state_.link);
}

bool CMainDlg::CheckLinkReady() {
    if (auto refusal = kelvad::CheckLinkReady(CurrentSelection(), state_)) {
        MessageBox::Show(this, *refusal);
        return false;
    }
    return true;
}

void CMainDlg::OnPortChosen() {
    configPortButton_->setEnabled(true);
    portList_->setEnabled(true);
    queueList_->setEnabled(false);
}

void CMainDlg::OnDriverChosen() {
    configPortButton_->setEnabled(false);
    portList_->setEnabled(false);
    queueList_->setEnabled(true);
}

void CMainDlg::OnUsbChosen() {
    configPortButton_->setEnabled(false);
    portList_->setEnabled(false);
    queueList_->setEnabled(false);
}

void CMainDlg::OnConfigPortClicked() {
    const QString text = portList_->currentText();
    switch (PortConfigTargetFor(text.toStdString())) {
        case PortConfigTarget::SerialPort: ConfigureSerialPort(this, text, state_); return;
        case PortConfigTarget::ParallelPort: ConfigureParallelPort(this); return;
        case PortConfigTarget::PrinterIp: {
            CEthernettDlg dialog(state_.printerIpAddress, ActiveOwner(this));
            dialog.exec();
            return;
        }
        case PortConfigTarget::None: MessageBox::Show(this, Notice::Error("PO_GSTR_CANNOT_CONFIG_PORT")); return;
    }
}

SearchContext CMainDlg::PrinterSearchContext() const {
    SearchContext context;
    context.listener = listener_.get();
    context.findLocalAddress = sources_.localAddress;
    context.settings = sources_.discovery;
    context.tcp = state_.tcp;
    context.settings.diagnostics = state_.tcp.diagnostics;  // --verbose
    return context;
}

void CMainDlg::OnSetPrinterClicked() {
    if (!CheckLinkReady()) return;
    const SearchContext search = PrinterSearchContext();
    CPrinterSetDlg dialog(sender_, ActiveOwner(this), &search);
    dialog.exec();
}

void CMainDlg::OnDownloadClicked() {
    if (!CheckLinkReady()) return;
    CDownloadDlg dialog(sender_, {state_, this}, ActiveOwner(this));
    dialog.exec();
}

void CMainDlg::OnStatusClicked() {
    if (!CheckLinkReady()) return;
    ShowPrinterStatus(this, this, state_);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(event)) {
        // A focused push button takes Enter as a click; anywhere else Enter is
        // the window's OK command.
        if (!ClickFocusedButton(this)) accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape: the Cancel command
}

void CMainDlg::done(int result) {
    QDialog::done(result == QDialog::Accepted ? kExitOk : kExitCancel);
}

}  // namespace kelvad
