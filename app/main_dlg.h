#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/link_selection.h"
#include "devices/device_enumeration.h"
#include "discovery/search_context.h"
#include "link/link_sender_ui.h"
#include "link/printer_link.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSocketNotifier;

namespace kelvad {

// Something that tells when devices come and go: a descriptor that becomes
// readable, and the call that drains it.
class DeviceEvents {
public:
    virtual ~DeviceEvents() = default;
    virtual int Fd() const = 0;  // -1: nothing to watch
    // true when a device was added or removed since the last call.
    virtual bool TakeEvents() = 0;
};

// Where the main window takes what it offers. System() asks this computer;
// tests hand in their own lists and devices.
struct MainWindowSources {
    // The port list as shown (serial and parallel ports plus "Ethernet").
    std::function<std::vector<std::string>()> portEntries;
    // Print-queue names; called on a worker thread, as a CUPS server may be slow.
    std::function<PrintQueueList()> printQueues;
    // The device node of the supported USB printer, if one is plugged in.
    std::function<std::optional<std::string>()> findUsbPrinter;
    // Device arrival and removal; null or an Fd() of -1 means no watching.
    std::function<std::unique_ptr<DeviceEvents>()> deviceEvents;
    // Where the network printer search sends and listens; the listener is made
    // from these once and started while the window initialises (null: none).
    DiscoverySettings discovery;
    std::function<std::unique_ptr<DiscoveryListener>(const DiscoverySettings&)> discoveryListener;
    // The Search Printer page's local address (null: this machine's).
    std::function<LocalAddress()> localAddress;

    static MainWindowSources System();
};

// The main window: the choice of link, "Config Port", "Set Printer", "Download",
// and "Status" after them.
// It owns the link state that every send reads, and is the owner of the boxes
// that report sends.
class CMainDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of the window's form.
    enum ControlId {
        kSetPrinterButton = 1000,
        kDownloadButton = 1001,
        kPortList = 1002,
        kPortRadio = 1003,
        kDriverRadio = 1004,
        kQueueList = 1005,
        kConfigPortButton = 1006,
        kUsbRadio = 1007,
        kMainGroup = 1108,
        // Beyond the form: asks the chosen link's printer for its status.
        kStatusButton = 1200,
    };
    // The process exit codes of the two ways the window closes.
    static constexpr int kExitOk = 1;
    static constexpr int kExitCancel = 2;

    explicit CMainDlg(QWidget* parent = nullptr);
    explicit CMainDlg(MainWindowSources sources, QWidget* parent = nullptr);
    ~CMainDlg() override;

    LinkState& State() { return state_; }
    // The network printer search's listener; null when the sources give none.
    DiscoveryListener* Listener() const { return listener_.get(); }
    // What the Search Printer page is given.
    SearchContext PrinterSearchContext() const;
    PrinterSender& Sender() { return sender_; }
    const std::string& UsbDevicePath() const { return usbDevicePath_; }
    // true until the print-queue listing has come back and filled its list.
    bool QueueListPending() const;

    // Copies the radio buttons and lists into the link record.
    void CaptureLinkSelection();
    // Captures, then refuses (with its box) a link that cannot work yet.
    bool CheckLinkReady();
    // Repeats the USB search; only the "USB" radio's enabled state follows it.
    void UpdateUsbChoice();

    // OK ends with kExitOk, Cancel with kExitCancel (the result and finished()).
    void done(int result) override;

signals:
    void queueListFilled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    void FillPortList();
    void StartQueueListing();
    void FillQueueList(PrintQueueList queues);
    void WatchDeviceChanges();
    void OnDeviceEvents();
    LinkSelection CurrentSelection() const;
    std::string QueueHint() const;

    void OnPortChosen();
    void OnDriverChosen();
    void OnUsbChosen();
    void OnConfigPortClicked();
    void OnSetPrinterClicked();
    void OnDownloadClicked();
    void OnStatusClicked();

    MainWindowSources sources_;

    QGroupBox* group_ = nullptr;
    QRadioButton* usbRadio_ = nullptr;
    QRadioButton* portRadio_ = nullptr;
    QComboBox* portList_ = nullptr;
    QPushButton* configPortButton_ = nullptr;
    QRadioButton* driverRadio_ = nullptr;
    QComboBox* queueList_ = nullptr;
    QPushButton* setPrinterButton_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QPushButton* statusButton_ = nullptr;

    std::string usbDevicePath_;
    QFutureWatcher<PrintQueueList> queueWatcher_;
    bool queueListPending_ = false;
    bool queueListingStarted_ = false;
    std::string queuesUnavailable_;  // why no queue can be listed at all
    std::unique_ptr<DeviceEvents> deviceEvents_;
    QSocketNotifier* deviceNotifier_ = nullptr;

    std::unique_ptr<DiscoveryListener> listener_;

    LinkState state_;
    LinkSender sender_{state_, this};
};

}  // namespace kelvad
