// The main window driven as an operator would: what it offers at start, how
// the link choices enable the controls, the refusals before Set Printer and
// Download, the printer IP dialog, the exit codes, and USB hot-plug.

#include "app/main_dlg.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <atomic>
#include <future>

#include "l10n/message_catalog.h"
#include "link/ethernet_dlg.h"
#include "tests/l10n/catalog_environment.h"
#include "tests/sim/sim_process.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using kelvad::test::ModalWatch;

namespace {

// Device events through a pipe the test writes to: '+' a device came or went,
// '.' something else happened (no new search is due).
class PipeDeviceEvents : public DeviceEvents {
public:
    // Owns the pipe's read end from here on: the destructor closes it.
    explicit PipeDeviceEvents(int readFd) : fd_(readFd) {}
    ~PipeDeviceEvents() override { ::close(fd_); }
    int Fd() const override { return fd_; }
    // Drains everything written since the last call and reports whether any byte was '+'; the pipe
    // is non-blocking, so read ends the loop once it is empty. Several events in one batch count
    // as one change, and a batch of only '.' reports none.
    bool TakeEvents() override {
        bool changed = false;
        char buffer[64];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            // The || stops comparing after the first '+', but the loop still runs to consume the
            // rest of the batch.
            for (ssize_t i = 0; i < n; ++i) changed = changed || buffer[i] == '+';
        }
        return changed;
    }

private:
    int fd_;
};

// What the fake computer offers the window.
struct FakeMachine {
    // Starts with the single Ethernet entry that tests selecting "Ethernet" rely on.
    std::vector<std::string> ports{"Ethernet"};
    std::vector<std::string> queues;
    // Shared with the search lambda in Sources, so a test can plug or unplug the USB printer after
    // the window exists and the next search sees it; an empty optional means no printer.
    std::shared_ptr<std::optional<std::string>> usbPrinter = std::make_shared<std::optional<std::string>>();
    // Counts calls of the USB search, so a test can show that an event without '+' starts none.
    std::shared_ptr<int> usbSearches = std::make_shared<int>(0);
    // The pipe's write end, -1 until Sources creates the pipe; the destructor closes it.
    int eventWriteFd = -1;

    ~FakeMachine() {
        if (eventWriteFd >= 0) ::close(eventWriteFd);
    }

    // Port and queue lambdas capture copies of the lists as they are now, so later edits to ports
    // or queues only reach windows built afterwards, while the USB state stays live through the
    // shared pointers.
    MainWindowSources Sources() {
        MainWindowSources sources;
        sources.portEntries = [ports = ports] { return ports; };
        sources.printQueues = [queues = queues] { return queues; };
        sources.findUsbPrinter = [usb = usbPrinter, searches = usbSearches] {
            ++*searches;
            return *usb;
        };
        int fds[2];
        // Non-blocking so the read loop in TakeEvents returns once the pipe is empty instead of
        // waiting for more bytes.
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            eventWriteFd = fds[1];
            sources.deviceEvents = [fd = fds[0]]() -> std::unique_ptr<DeviceEvents> {
                return std::make_unique<PipeDeviceEvents>(fd);
            };
        }
        return sources;
    }

    // Writes one event byte; QCOMPARE inside this void helper records a failure and returns from
    // the helper only, not from the calling test.
    void DeviceEvent(char what) { QCOMPARE(::write(eventWriteFd, &what, 1), ssize_t{1}); }
};

// Notes the first paint of the window it filters.
class FirstPaintFlag : public QObject {
public:
    explicit FirstPaintFlag(std::shared_ptr<std::atomic<bool>> painted) : painted_(std::move(painted)) {}
    // Sets the shared flag on any paint event and returns false so the window still handles it;
    // the flag is atomic because the queue-listing lambda reads it while the window's thread goes
    // on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) *painted_ = true;
        return false;
    }

private:
    std::shared_ptr<std::atomic<bool>> painted_;
};

// Flattens the recorded boxes to "caption: text" strings so a test can compare them all at once.
QStringList Boxes() {
    QStringList boxes;
    for (const auto& shown : MessageBox::Shown()) boxes << shown.caption + ": " + shown.text;
    return boxes;
}

template <class T>
T* Control(const QWidget* window, int id) {
    // Looks up a control by its numeric id and aborts the whole run when it is missing, since
    // every later step would dereference it.
    T* control = FindControl<T>(window, id);
    if (!control) qFatal("control %d missing", id);
    return control;
}

// Opens the window as the application does, but first waits up to five seconds for the queue list
// so tests see it filled; the wait's result is not checked, and later comparisons of the list show
// whether it filled.
std::unique_ptr<CMainDlg> OpenWindow(FakeMachine& machine) {
    auto window = std::make_unique<CMainDlg>(machine.Sources());
    if (window->QueueListPending()) {
        QSignalSpy filled(window.get(), &CMainDlg::queueListFilled);
        filled.wait(5000);
    }
    window->show();
    return window;
}

// A send it starts has ended when this returns.
void Click(QWidget* window, int id) {
    QTest::mouseClick(Control<QAbstractButton>(window, id), Qt::LeftButton);
    QVERIFY(test::WaitForProgressJobs());
}

// An entry the list lacks means the test's data and the window disagree, so the run aborts instead
// of leaving the old choice in place.
void SelectPort(QWidget* window, const QString& text) {
    auto* list = Control<QComboBox>(window, CMainDlg::kPortList);
    const int index = list->findText(text);
    if (index < 0) qFatal("no port entry %s", qPrintable(text));
    list->setCurrentIndex(index);
}

// Types an address into the printer IP dialog's four fields ("" clears them all).
void TypeAddress(QWidget* dialog, const QString& dotted) {
    auto* edit = Control<IpAddressEdit>(dialog, CEthernettDlg::kIpAddress);
    // Empty text becomes four empty parts; otherwise the dotted text must split into at least four
    // parts, as parts[i] is read for each field.
    const QStringList parts = dotted.isEmpty() ? QStringList{"", "", "", ""} : dotted.split('.');
    for (int i = 0; i < 4; ++i) {
        // Clearing first matters because key clicks append to whatever the field already shows
        // from the stored address.
        edit->Field(i)->clear();
        QTest::keyClicks(edit->Field(i), parts[i]);
    }
}

// The expected enabled state of the four controls that the link choice switches, in the order
// ExpectEnabled checks them.
struct Enabled {
    bool usbRadio, portList, configPort, queueList;
};

void ExpectEnabled(const QWidget* window, Enabled expected) {
    QCOMPARE(Control<QRadioButton>(window, CMainDlg::kUsbRadio)->isEnabled(), expected.usbRadio);
    QCOMPARE(Control<QComboBox>(window, CMainDlg::kPortList)->isEnabled(), expected.portList);
    QCOMPARE(Control<QPushButton>(window, CMainDlg::kConfigPortButton)->isEnabled(), expected.configPort);
    QCOMPARE(Control<QComboBox>(window, CMainDlg::kQueueList)->isEnabled(), expected.queueList);
}

}  // namespace

class MainDlgTest : public QObject {
    Q_OBJECT

private slots:
    // An empty temporary folder is bound as the catalog directory for the whole run;
    // germanCatalogTranslatesTheWindow binds it again to return to English.
    void initTestCase() {
        BindMessageCatalog(catalogs_.path().toStdString());  // no catalog: the built-in English texts
    }
    // Recording starts and stops around each test, so Shown() holds only the boxes that test
    // produced.
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    // The expected first entry is the first in case-insensitive order: "/dev/lp0" before the other
    // paths, and "bar" before "Kitchen" and "receipts".
    void startsWithPortChosen_data() {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QStringList>("queues");
        QTest::addColumn<bool>("usbPresent");
        QTest::addColumn<QString>("firstPort");
        QTest::addColumn<QString>("firstQueue");

        QTest::newRow("ports, queues and a USB printer")
            << QStringList{"Ethernet", "/dev/ttyUSB0", "/dev/ttyS1", "/dev/lp0"}
            << QStringList{"receipts", "Kitchen", "bar"} << true << "/dev/lp0"
            << "bar";
        QTest::newRow("only Ethernet, no queue, no USB printer")
            << QStringList{"Ethernet"} << QStringList{} << false << "Ethernet"
            << "";
    }
    void startsWithPortChosen() {
        QFETCH(QStringList, ports);
        QFETCH(QStringList, queues);
        QFETCH(bool, usbPresent);
        QFETCH(QString, firstPort);
        QFETCH(QString, firstQueue);

        FakeMachine machine;
        machine.ports.clear();
        for (const auto& p : ports) machine.ports.push_back(p.toStdString());
        for (const auto& q : queues) machine.queues.push_back(q.toStdString());
        // A present USB printer only enables its radio; the Port radio is still the one checked at
        // start.
        if (usbPresent) *machine.usbPrinter = "/dev/usb/lp0";
        auto window = OpenWindow(machine);

        QCOMPARE(window->windowTitle(), QString("KelvadPrinterTool v1.1"));
        QVERIFY(Control<QRadioButton>(window.get(), CMainDlg::kPortRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(window.get(), CMainDlg::kUsbRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(window.get(), CMainDlg::kDriverRadio)->isChecked());
        // The USB radio follows the printer's presence, the port list and Config Port are on, and
        // the queue list is off because Port is the starting choice.
        ExpectEnabled(window.get(), {usbPresent, true, true, false});

        auto* portList = Control<QComboBox>(window.get(), CMainDlg::kPortList);
        QCOMPARE(portList->count(), ports.size());
        QCOMPARE(portList->currentText(), firstPort);
        auto* queueList = Control<QComboBox>(window.get(), CMainDlg::kQueueList);
        QCOMPARE(queueList->count(), queues.size());
        QCOMPARE(queueList->currentText(), firstQueue);
        // UsbDevicePath is empty when the search found no printer.
        QCOMPARE(window->UsbDevicePath(), std::string(usbPresent ? "/dev/usb/lp0" : ""));

        // The shot's file name comes from the data tag, with spaces turned into dashes and commas
        // removed.
        QVERIFY(test::SaveWindowShot(
            window.get(), QStringLiteral("main-window-%1").arg(QTest::currentDataTag()).replace(' ', '-').remove(',')));
    }

    void everyControlHasItsIdAndAccessibleName() {
        FakeMachine machine;
        auto window = OpenWindow(machine);
        // Both lists share the accessible name of their radio button, which
        // listsAreLabelledByTheirRadioButtons checks as a label relation.
        const std::pair<int, QString> controls[] = {
            {CMainDlg::kMainGroup, "Communication with printer"},
            {CMainDlg::kUsbRadio, "USB"},
            {CMainDlg::kPortRadio, "Port:"},
            {CMainDlg::kPortList, "Port:"},
            {CMainDlg::kConfigPortButton, "Config Port"},
            {CMainDlg::kDriverRadio, "Printer Driver:"},
            {CMainDlg::kQueueList, "Printer Driver:"},
            {CMainDlg::kSetPrinterButton, "Set Printer"},
            {CMainDlg::kDownloadButton, "Download"},
            {CMainDlg::kStatusButton, "Printer Status"},
        };
        for (const auto& [id, name] : controls) {
            QWidget* control = Control<QWidget>(window.get(), id);
            QCOMPARE(control->accessibleName(), name);
            // Each control also needs some object name, checked without a fixed value.
            QVERIFY(!control->objectName().isEmpty());
        }
        QCOMPARE(Control<QGroupBox>(window.get(), CMainDlg::kMainGroup)->title(),
                 QString("Communication with printer"));
        QCOMPARE(Control<QPushButton>(window.get(), CMainDlg::kSetPrinterButton)->text(), QString("Set Printer"));
    }

    // A screen reader speaks each list by its radio button, as the label
    // that names it, with the chosen entry as its value.
    void listsAreLabelledByTheirRadioButtons() {
        FakeMachine machine;
        // Of the two entries, "/dev/ttyS0" sorts first and so becomes the chosen entry that the
        // accessible value must report.
        machine.ports = {"Ethernet", "/dev/ttyS0"};
        machine.queues = {"office"};
        auto window = OpenWindow(machine);
        const std::tuple<int, int, QString, QString> lists[] = {
            {CMainDlg::kPortList, CMainDlg::kPortRadio, "Port:", "/dev/ttyS0"},
            {CMainDlg::kQueueList, CMainDlg::kDriverRadio, "Printer Driver:", "office"},
        };
        for (const auto& [listId, radioId, label, value] : lists) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Control<QWidget>(window.get(), listId));
            QCOMPARE(list->role(), QAccessible::ComboBox);
            QCOMPARE(list->text(QAccessible::Name), label);
            QCOMPARE(list->text(QAccessible::Value), value);
            // Exactly one label relation, and it points at the radio button object itself.
            const auto labels = list->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), Control<QObject>(window.get(), radioId));
            QCOMPARE(list->childCount(), 1);  // the pop-up list with the entries
            // The pop-up's children are the entries, so there must be at least one since neither
            // list is empty.
            QCOMPARE(list->child(0)->childCount() > 0, true);
        }
    }

    // The radio buttons' accessibility action checks a radio without a
    // click; the window follows the checked state all the same.
    void radioButtonsFollowAScreenReadersToggle() {
        FakeMachine machine;
        machine.queues = {"office"};
        *machine.usbPrinter = "/dev/usb/lp0";
        auto window = OpenWindow(machine);
        // Checks through the accessibility action instead of a click, then verifies the radio
        // became checked; the enabled states that follow match the ones clicks give in
        // radioButtonsSwitchTheControls.
        auto toggle = [&](int id) {
            QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(Control<QWidget>(window.get(), id));
            QVERIFY(radio->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(Control<QRadioButton>(window.get(), id)->isChecked());
        };
        toggle(CMainDlg::kDriverRadio);
        // With Printer Driver checked, only the queue list is enabled besides the USB radio, which
        // stays enabled because a printer is present.
        ExpectEnabled(window.get(), {true, false, false, true});
        toggle(CMainDlg::kUsbRadio);
        ExpectEnabled(window.get(), {true, false, false, false});
        toggle(CMainDlg::kPortRadio);
        ExpectEnabled(window.get(), {true, true, true, false});
    }

    // "Printer Driver:" stays choosable with no queue in the list; a send
    // then fails with "Open printer fail", and the box's detail says why.
    void sendWithoutAQueueSaysWhy() {
        // The promise holds the queue listing until the test releases it, so the first send
        // happens while the listing is still pending.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        FakeMachine machine;
        MainWindowSources sources = machine.Sources();
        sources.printQueues = [released] {
            released.wait();
            return std::vector<std::string>{};
        };
        // Built directly, never shown and not waited on, so the queue list is still being read at
        // the first send.
        CMainDlg window(sources);
        const PrinterCommand command{0x1F, 0x73};
        auto sendAsDriver = [&] {
            // The send goes straight through the sender, not through a button, so the choice is
            // captured explicitly first.
            Click(&window, CMainDlg::kDriverRadio);
            window.CaptureLinkSelection();
            // Clears earlier boxes so the single-box check counts only this send's failure.
            MessageBox::ClearShown();
            QCOMPARE(test::SendAndWait(window.Sender(), command, true), std::optional<bool>(false));
            QCOMPARE(MessageBox::Shown().size(), std::size_t{1});
            QCOMPARE(MessageBox::Shown()[0].text, QString("Open printer fail"));
        };
        sendAsDriver();
        // While the listing is pending, the detail names the still-running listing rather than an
        // empty list.
        QCOMPARE(MessageBox::Shown()[0].detail,
                 QString("The print queues were still being read; choose a queue and try again"));

        QSignalSpy filled(&window, &CMainDlg::queueListFilled);
        // Releasing lets the listing finish with no queues; the detail then says none was found,
        // so the window tells a pending listing from an empty one.
        release.set_value();
        QVERIFY(filled.wait(5000));
        sendAsDriver();
        QCOMPARE(MessageBox::Shown()[0].detail, QString("No print queue was found"));

        // Other failures keep their own detail alone.
        Click(&window, CMainDlg::kPortRadio);
        window.CaptureLinkSelection();
        // A port on the loopback host where no printer is expected; whatever the failure, its
        // detail must not carry either queue explanation.
        window.State().printerIpAddress = "127.0.0.1";
        window.State().tcp.port = 1;
        MessageBox::ClearShown();
        QCOMPARE(test::SendAndWait(window.Sender(), command, true), std::optional<bool>(false));
        QVERIFY(!MessageBox::Shown()[0].detail.contains("queue"));
    }

    // Without libcups the list stays empty, and a send on "Printer Driver:"
    // says why in the box's detail.
    void sendWithoutLibcupsSaysWhy() {
        FakeMachine machine;
        MainWindowSources sources = machine.Sources();
        sources.printQueues = [] {
            // The listing returns an error notice with the loader's message as its detail, which
            // the send box shows in parentheses after the catalog text.
            return PrintQueueList{{}, Notice::Error("PO_GSTR_CUPS_UNAVAILABLE", "libcups.so.2: cannot open shared object file")};
        };
        CMainDlg window(sources);
        QSignalSpy filled(&window, &CMainDlg::queueListFilled);
        // Waits for the list fill so the send sees the finished, failed listing rather than a
        // pending one.
        QVERIFY(filled.wait(5000));
        Click(&window, CMainDlg::kDriverRadio);
        window.CaptureLinkSelection();
        MessageBox::ClearShown();
        QCOMPARE(test::SendAndWait(window.Sender(), PrinterCommand{0x1F, 0x73}, true), std::optional<bool>(false));
        QCOMPARE(MessageBox::Shown().size(), std::size_t{1});
        QCOMPARE(MessageBox::Shown()[0].text, QString("Open printer fail"));
        QCOMPARE(MessageBox::Shown()[0].detail,
                 QString("Print queues cannot be used: the CUPS library (libcups) could not be loaded "
                         "(libcups.so.2: cannot open shared object file)"));
    }

    // Listing the queues loads libcups: a shown window draws its first frame
    // before the listing starts, and then lists as before.
    void queueListingWaitsForTheFirstFrame() {
        FakeMachine machine;
        machine.queues = {"office"};
        MainWindowSources sources = machine.Sources();
        // Set by the event filter on a paint; the listing records whether a paint had happened,
        // and -1 means the listing never ran.
        auto painted = std::make_shared<std::atomic<bool>>(false);
        auto paintedWhenListed = std::make_shared<std::atomic<int>>(-1);
        sources.printQueues = [painted, paintedWhenListed] {
            *paintedWhenListed = *painted ? 1 : 0;
            return PrintQueueList{{"office"}};
        };
        CMainDlg window(sources);
        FirstPaintFlag flag(painted);
        // The filter is installed before show() so that the very first paint is seen.
        window.installEventFilter(&flag);
        QSignalSpy filled(&window, &CMainDlg::queueListFilled);
        window.show();
        QVERIFY(filled.wait(5000));
        // 1 shows the listing started only after a paint, not during the constructor.
        QCOMPARE(paintedWhenListed->load(), 1);
        QCOMPARE(Control<QComboBox>(&window, CMainDlg::kQueueList)->currentText(), QString("office"));
    }

    void queueListArrivesWithoutHoldingUpTheWindow() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        FakeMachine machine;
        MainWindowSources sources = machine.Sources();
        sources.printQueues = [released] {
            released.wait();
            return std::vector<std::string>{"zebra", "Alpha"};
        };

        CMainDlg window(sources);  // returns while the listing still waits
        // QueueListPending stays true until the list arrives, which is what OpenWindow checks
        // before it waits.
        QVERIFY(window.QueueListPending());
        QCOMPARE(Control<QComboBox>(&window, CMainDlg::kQueueList)->count(), 0);
        // The port list is already filled and its entry chosen while the queues are pending.
        QCOMPARE(Control<QComboBox>(&window, CMainDlg::kPortList)->currentText(), QString("Ethernet"));

        QSignalSpy filled(&window, &CMainDlg::queueListFilled);
        release.set_value();
        QVERIFY(filled.wait(5000));
        auto* queueList = Control<QComboBox>(&window, CMainDlg::kQueueList);
        QCOMPARE(queueList->count(), 2);
        // "Alpha" becomes current although it was listed second, because the list is sorted
        // without regard to case.
        QCOMPARE(queueList->currentText(), QString("Alpha"));
    }

    void windowClosedBeforeTheQueuesArrive() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // The promises live on the heap, shared with the listing lambda, so they outlive the
        // window and the test can see the listing start and finish.
        auto listingStarted = std::make_shared<std::promise<void>>();
        auto started = listingStarted->get_future();
        auto listingDone = std::make_shared<std::promise<void>>();
        auto done = listingDone->get_future();
        FakeMachine machine;
        MainWindowSources sources = machine.Sources();
        sources.printQueues = [released, listingStarted, listingDone] {
            listingStarted->set_value();
            released.wait();
            listingDone->set_value();
            return std::vector<std::string>{"late"};
        };
        {
            // The block destroys the window while the listing is still blocked on the release.
            CMainDlg window(sources);
            // The listing of a window that is not shown starts once the event loop runs.
            QTRY_VERIFY_WITH_TIMEOUT(started.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 5000);
        }
        // Released only after the window is gone; the listing then completes and its result has no
        // window to go to.
        release.set_value();
        QCOMPARE(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        QTest::qWait(20);  // a stray delivery to the gone window would crash here
    }

    void radioButtonsSwitchTheControls() {
        FakeMachine machine;
        machine.ports = {"Ethernet", "/dev/ttyS0", "/dev/lp0"};
        machine.queues = {"office"};
        *machine.usbPrinter = "/dev/usb/lp0";
        auto window = OpenWindow(machine);
        auto* portList = Control<QComboBox>(window.get(), CMainDlg::kPortList);
        // Picks an entry other than the first, so returning to Port can be checked to keep it.
        portList->setCurrentIndex(2);
        const QString chosen = portList->currentText();

        Click(window.get(), CMainDlg::kUsbRadio);
        ExpectEnabled(window.get(), {true, false, false, false});
        Click(window.get(), CMainDlg::kPortRadio);
        ExpectEnabled(window.get(), {true, true, true, false});
        QCOMPARE(portList->currentText(), chosen);
        Click(window.get(), CMainDlg::kDriverRadio);
        ExpectEnabled(window.get(), {true, false, false, true});
        QVERIFY(Control<QRadioButton>(window.get(), CMainDlg::kDriverRadio)->isChecked());
        QVERIFY(!Control<QRadioButton>(window.get(), CMainDlg::kPortRadio)->isChecked());
        Click(window.get(), CMainDlg::kPortRadio);
        ExpectEnabled(window.get(), {true, true, true, false});

        // Arrow keys move between the choices as clicks do.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* portRadio = Control<QRadioButton>(window.get(), CMainDlg::kPortRadio);
        portRadio->setFocus();
        // Down from Port checks Printer Driver and two Up presses reach USB, so the radios run
        // USB, Port, Printer Driver, and arrow keys check them as clicks do.
        QTest::keyClick(portRadio, Qt::Key_Down);
        QVERIFY(Control<QRadioButton>(window.get(), CMainDlg::kDriverRadio)->isChecked());
        ExpectEnabled(window.get(), {true, false, false, true});
        // The focus follows the newly checked radio, so each key goes to whichever widget has
        // focus now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(Control<QRadioButton>(window.get(), CMainDlg::kUsbRadio)->isChecked());
        ExpectEnabled(window.get(), {true, false, false, false});
    }

    void usbChoiceFollowsPlugging() {
        FakeMachine machine;
        auto window = OpenWindow(machine);
        auto* usbRadio = Control<QRadioButton>(window.get(), CMainDlg::kUsbRadio);
        QVERIFY(!usbRadio->isEnabled());

        *machine.usbPrinter = "/dev/usb/lp1";
        machine.DeviceEvent('+');
        // QTRY polls while running the event loop, which is where the window reads the pipe.
        QTRY_VERIFY_WITH_TIMEOUT(usbRadio->isEnabled(), 5000);
        Click(window.get(), CMainDlg::kUsbRadio);
        QVERIFY(usbRadio->isChecked());

        // An event that is no arrival or removal starts no search.
        const int searches = *machine.usbSearches;
        machine.DeviceEvent('.');
        QTest::qWait(50);
        QCOMPARE(*machine.usbSearches, searches);

        machine.usbPrinter->reset();
        machine.DeviceEvent('+');
        QTRY_VERIFY_WITH_TIMEOUT(!usbRadio->isEnabled(), 5000);
        QVERIFY(usbRadio->isChecked());  // the choice stays; sends then fail to open the device
        // The unplugged device's path is kept, so capturing the choice still gives a USB link to
        // it.
        QCOMPARE(window->UsbDevicePath(), std::string("/dev/usb/lp1"));
        window->CaptureLinkSelection();
        QCOMPARE(window->State().link.kind, LinkKind::Usb);
        QCOMPARE(window->State().link.name, std::string("/dev/usb/lp1"));
    }

    // Each button over seven link situations: two refusals, captured into the link before
    // refusing, and five accepted links whose dialog opens.
    void buttonsCheckTheLinkFirst_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("serialConfigured");
        QTest::addColumn<QString>("refusal");  // empty: the dialog opens
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");

        // Kinds and ids are stored as ints in the data columns; the test turns the kind back into
        // LinkKind.
        const int set = CMainDlg::kSetPrinterButton;
        const int download = CMainDlg::kDownloadButton;
        const int port = CMainDlg::kPortRadio;
        const int ethernet = int(LinkKind::Ethernet);
        const int com = int(LinkKind::Com);
        for (int button : {set, download}) {
            const char* b = button == set ? "Set Printer" : "Download";
            QTest::addRow("%s: Ethernet without an address", b)
                << button << port << "Ethernet"
                << "0.0.0.0" << false << "You need Configure ip first" << ethernet << "Ethernet";
            QTest::addRow("%s: serial port never configured", b)
                << button << port << "/dev/ttyUSB0"
                << "0.0.0.0" << false << "You need Configure com port first" << com << "/dev/ttyUSB0";
            QTest::addRow("%s: Ethernet with an address", b)
                << button << port << "Ethernet"
                << "192.168.1.100" << false << "" << ethernet << "Ethernet";
            QTest::addRow("%s: configured serial port", b) << button << port << "/dev/ttyUSB0"
                                                           << "0.0.0.0" << true << "" << com << "/dev/ttyUSB0";
            QTest::addRow("%s: parallel port", b) << button << port << "/dev/lp0"
                                                  << "0.0.0.0" << false << "" << int(LinkKind::Lpt) << "/dev/lp0";
            // For this radio the queue name comes from the queue list, and the port column is not
            // used.
            QTest::addRow("%s: print queue", b)
                << button << int(CMainDlg::kDriverRadio) << "Ethernet"
                << "0.0.0.0" << false << "" << int(LinkKind::PrintQueue) << "Office Printer";
            QTest::addRow("%s: USB printer", b) << button << int(CMainDlg::kUsbRadio) << "Ethernet"
                                                << "0.0.0.0" << false << "" << int(LinkKind::Usb) << "/dev/usb/lp0";
        }
    }
    void buttonsCheckTheLinkFirst() {
        QFETCH(int, button);
        QFETCH(int, radio);
        QFETCH(QString, port);
        QFETCH(QString, ip);
        QFETCH(bool, serialConfigured);
        QFETCH(QString, refusal);
        QFETCH(int, kind);
        QFETCH(QString, name);

        FakeMachine machine;
        machine.ports = {"Ethernet", "/dev/ttyUSB0", "/dev/lp0"};
        machine.queues = {"Office Printer"};
        *machine.usbPrinter = "/dev/usb/lp0";
        // The address is stored after opening but before the click; the button click itself
        // captures the choice and runs the check.
        auto window = OpenWindow(machine);
        window->State().printerIpAddress = ip.toStdString();
        if (serialConfigured) window->State().serialPortConfig = SerialPortConfig{};
        Click(window.get(), radio);
        SelectPort(window.get(), port);

        // Closes whatever modal dialog appears so Click can return; Ran tells whether one appeared
        // at all.
        ModalWatch dialog([](QWidget* modal) { modal->close(); });
        Click(window.get(), button);

        // The link is captured both before a refusal and before a dialog opens, so both paths
        // check kind and name.
        QCOMPARE(window->State().link.kind, LinkKind(kind));
        QCOMPARE(QString::fromStdString(window->State().link.name), name);
        if (refusal.isEmpty()) {
            QVERIFY(MessageBox::Shown().empty());
            QVERIFY(dialog.Ran());
            QCOMPARE(dialog.ClassName(), button == CMainDlg::kSetPrinterButton ? QString("kelvad::CPrinterSetDlg")
                                                                               : QString("kelvad::CDownloadDlg"));
        } else {
            QVERIFY(!dialog.Ran());
            QCOMPARE(MessageBox::Shown().size(), size_t{1});
            QCOMPARE(MessageBox::Shown()[0].caption, QString("ERROR"));
            QCOMPARE(MessageBox::Shown()[0].text, refusal);
            QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));
        }
    }

    void downloadDialogHasItsTwoPages() {
        FakeMachine machine;
        machine.ports = {"/dev/lp0", "Ethernet"};
        auto window = OpenWindow(machine);
        QStringList tabs;
        QString caption;
        ModalWatch dialog([&](QWidget* modal) {
            caption = modal->windowTitle();
            auto* tabWidget = modal->findChild<QTabWidget*>();
            // A missing tab widget leaves the list empty, so the comparison below fails instead of
            // crashing.
            for (int i = 0; tabWidget && i < tabWidget->count(); ++i) tabs << tabWidget->tabText(i);
            modal->close();
        });
        Click(window.get(), CMainDlg::kDownloadButton);
        QVERIFY(dialog.Ran());
        QCOMPARE(caption, QString("Download"));
        QCOMPARE(tabs, (QStringList{"Program", "Logo"}));
    }

    void printerIpDialogSetsTheEthernetAddress() {
        FakeMachine machine;
        auto window = OpenWindow(machine);
        SelectPort(window.get(), "Ethernet");

        // First opening shows 0.0.0.0; 192.168.1.100 confirmed is stored.
        QString shownAtStart;
        {
            ModalWatch dialog([&](QWidget* modal) {
                // Read before typing, to see what the dialog shows when no address has been stored
                // yet.
                shownAtStart = Control<IpAddressEdit>(modal, CEthernettDlg::kIpAddress)->Text();
                TypeAddress(modal, "192.168.1.100");
                QVERIFY(test::SaveWindowShot(modal, "printer-ip-dialog"));
                // OK is clicked inside the watch, so the dialog is accepted and the new address
                // stored before Click on Config Port returns.
                Click(modal, CEthernettDlg::kOkButton);
            });
            Click(window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(dialog.Ran());
            QCOMPARE(dialog.ClassName(), QString("kelvad::CEthernettDlg"));
        }
        QCOMPARE(shownAtStart, QString("0.0.0.0"));
        QCOMPARE(window->State().printerIpAddress, std::string("192.168.1.100"));
        {
            ModalWatch dialog([](QWidget* modal) { modal->close(); });
            Click(window.get(), CMainDlg::kSetPrinterButton);
            QVERIFY(dialog.Ran());  // the Ethernet link is accepted now
        }

        // Cancel after typing keeps the stored address.
        {
            ModalWatch dialog([](QWidget* modal) {
                TypeAddress(modal, "10.0.0.1");
                Click(modal, CEthernettDlg::kCancelButton);
            });
            Click(window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(dialog.Ran());
        }
        QCOMPARE(window->State().printerIpAddress, std::string("192.168.1.100"));

        // An empty control confirmed stores 0.0.0.0, and the link is refused again.
        {
            ModalWatch dialog([](QWidget* modal) {
                TypeAddress(modal, "");
                Click(modal, CEthernettDlg::kOkButton);
            });
            Click(window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(dialog.Ran());
        }
        // Confirming the cleared fields stores the unset address, which the link check treats as
        // no address.
        QCOMPARE(window->State().printerIpAddress, std::string("0.0.0.0"));
        QVERIFY(MessageBox::Shown().empty());
        Click(window.get(), CMainDlg::kSetPrinterButton);
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].text, QString("You need Configure ip first"));
    }

    void configPortHandsSerialAndParallelEntriesToTheirConfiguration() {
        // Points the machine configuration at a file in a temporary folder for this test.
        QTemporaryDir machineFolder;
        qputenv("KELVAD_MACHINE_CONFIG", machineFolder.filePath("machine.conf").toLocal8Bit());
        FakeMachine machine;
        // A serial path no device is expected to have, so opening it fails.
        machine.ports = {"Ethernet", "/dev/ttyUSB97", "/dev/lp0"};
        auto window = OpenWindow(machine);

        // A serial port that is not there: the serial configuration tried to open it.
        SelectPort(window.get(), "/dev/ttyUSB97");
        {
            ModalWatch dialog([](QWidget* modal) { modal->close(); });
            Click(window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(!dialog.Ran());
        }
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].text, QString("Open com fail"));
        QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));
        // The failed open stores no serial configuration, so this serial link stays refused.
        QVERIFY(!window->State().serialPortConfig);

        // A parallel port: the "Configure LPT Port" dialog.
        MessageBox::ClearShown();
        SelectPort(window.get(), "/dev/lp0");
        ModalWatch dialog([](QWidget* modal) { modal->close(); });
        Click(window.get(), CMainDlg::kConfigPortButton);
        // Cleared after the dialog has run, so later tests do not see this folder.
        qunsetenv("KELVAD_MACHINE_CONFIG");
        QVERIFY(dialog.Ran());
        QCOMPARE(dialog.ClassName(), QString("kelvad::CLptConfigDlg"));
        QVERIFY(MessageBox::Shown().empty());
    }

    void configPortRefusesAnEntryItCannotConfigure() {
        FakeMachine machine;
        machine.ports = {"Ethernet", "FILE:"};
        auto window = OpenWindow(machine);
        SelectPort(window.get(), "FILE:");
        ModalWatch dialog([](QWidget* modal) { modal->close(); });
        Click(window.get(), CMainDlg::kConfigPortButton);
        QVERIFY(!dialog.Ran());
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].caption, QString("ERROR"));
        // The text for an entry of no known kind, shown as an error owned by the main window.
        QCOMPARE(MessageBox::Shown()[0].text, QString("The port no configuration"));
        QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));
    }

    // Return and keypad Enter end the window with 1 and Escape with 2, wherever the focus is among
    // these controls.
    void keysEndTheWindowWithTheirExitCode_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("Enter on the Port radio") << int(CMainDlg::kPortRadio) << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter on the port list") << int(CMainDlg::kPortList) << int(Qt::Key_Enter) << 1;
        QTest::newRow("Escape on the Port radio") << int(CMainDlg::kPortRadio) << int(Qt::Key_Escape) << 2;
        QTest::newRow("Escape on the port list") << int(CMainDlg::kPortList) << int(Qt::Key_Escape) << 2;
        QTest::newRow("Escape on a button") << int(CMainDlg::kSetPrinterButton) << int(Qt::Key_Escape) << 2;
    }
    void keysEndTheWindowWithTheirExitCode() {
        QFETCH(int, focus);
        QFETCH(int, key);
        QFETCH(int, exitCode);
        FakeMachine machine;
        auto window = OpenWindow(machine);
        QSignalSpy finished(window.get(), &QDialog::finished);
        QWidget* target = Control<QWidget>(window.get(), focus);
        target->setFocus();
        // Keypad Enter is sent with the keypad modifier, as a real keypad key carries it.
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // finished is emitted during the key press, so no wait is needed before counting.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), exitCode);
        QVERIFY(!window->isVisible());
    }

    void enterInAnOpenListChoosesWithoutEndingTheWindow() {
        FakeMachine machine;
        machine.ports = {"Ethernet", "FILE:"};
        auto window = OpenWindow(machine);
        QSignalSpy finished(window.get(), &QDialog::finished);
        auto* list = Control<QComboBox>(window.get(), CMainDlg::kPortList);
        list->setFocus();
        QCOMPARE(list->currentText(), QStringLiteral("Ethernet"));
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        // Keys go to the pop-up's view, which takes them while it is open.
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        // Return inside the open pop-up only chooses the entry; it does not end the window.
        QCOMPARE(finished.size(), 0);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->currentText(), QStringLiteral("FILE:"));
        QVERIFY(window->isVisible());
        // With the list closed again, Enter is the window's OK command once more.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), CMainDlg::kExitOk);
    }

    void closeBoxIsTheCancelCommand() {
        FakeMachine machine;
        auto window = OpenWindow(machine);
        QSignalSpy finished(window.get(), &QDialog::finished);
        window->close();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), CMainDlg::kExitCancel);
    }

    void enterOnAFocusedButtonClicksIt() {
        FakeMachine machine;
        machine.ports = {"Ethernet", "FILE:"};
        auto window = OpenWindow(machine);
        SelectPort(window.get(), "FILE:");
        QSignalSpy finished(window.get(), &QDialog::finished);
        auto* configPort = Control<QPushButton>(window.get(), CMainDlg::kConfigPortButton);
        configPort->setFocus();
        // Return on a focused push button clicks it instead of ending the window: no finished
        // signal, and Config Port's refusal box for FILE: appears.
        QTest::keyClick(configPort, Qt::Key_Return);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].text, QString("The port no configuration"));
    }

    void commandReachesALoopbackPrinter() {
        test::LoopbackPrinter printer;
        FakeMachine machine;
        auto window = OpenWindow(machine);
        // The loopback printer's port and a short receive timeout are set before the address is
        // typed, so the send uses them.
        window->State().tcp.port = printer.Port();
        window->State().tcp.receiveTimeoutMs = 500;
        SelectPort(window.get(), "Ethernet");
        {
            ModalWatch dialog([](QWidget* modal) {
                // Confirming an address in the dialog is what makes the Ethernet link acceptable
                // to Set Printer.
                TypeAddress(modal, "127.0.0.1");
                Click(modal, CEthernettDlg::kOkButton);
            });
            Click(window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(dialog.Ran());
        }

        // The Base page's code-page command, sent as a page does: through the
        // sender the Set Printer dialog was given.
        const PrinterCommand command{0x1F, 0x73, 0x02, 0x00, 0x1F, 0x72, 0x00, 0x00, 0x00,
                                     0x1F, 0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        bool sent = false;
        // The send runs inside the Set Printer dialog's watch, through the sender the window hands
        // out, while that dialog is modal.
        ModalWatch dialog([&](QWidget* modal) {
            // value_or(false) counts a send that gave no result as not sent.
            sent = test::SendAndWait(window->Sender(), command, true).value_or(false);
            modal->close();
        });
        Click(window.get(), CMainDlg::kSetPrinterButton);
        QVERIFY(dialog.Ran());
        QVERIFY(sent);
        QCOMPARE(window->State().link.kind, LinkKind::Ethernet);
        // The printer must receive exactly the command bytes, nothing added or left out.
        QCOMPARE(printer.WaitForBytes(), command);
        // The successful send shows exactly one success box, owned by the main window.
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].caption, QString("SUCCESS"));
        QCOMPARE(MessageBox::Shown()[0].text, QString("Set success"));
        QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));
    }

    // Status asks the chosen link's printer (the virtual printer with its
    // cover open) and says what it answered, from a click or the keyboard.
    void statusAsksTheChosenLinksPrinter() {
        // The virtual printer runs in its own process; port 0 lets the system pick a free port,
        // and it reports its cover as open.
        test::SimProcess sim({"--port", "0", "--no-search", "--cover-open"});
        // WaitFor gives the port number captured from the listening line; an empty string means
        // the printer did not report it.
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        QVERIFY(!port.empty());
        FakeMachine machine;
        auto window = OpenWindow(machine);
        window->State().printerIpAddress = "127.0.0.1";
        window->State().tcp.port = static_cast<std::uint16_t>(std::stoi(port));
        // The window starts on Port with Ethernet chosen, so capturing now gives an Ethernet link
        // to the virtual printer.
        window->CaptureLinkSelection();
        Click(window.get(), CMainDlg::kStatusButton);
        // A printer with its cover open also reports offline, so the words list both, in enum
        // order.
        const QStringList answer{"Printer Status: offline, cover open"};
        QCOMPARE(Boxes(), answer);
        QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));

        auto* status = Control<QPushButton>(window.get(), CMainDlg::kStatusButton);
        status->setFocus();
        // Space on the focused button clicks it; the box list then holds the same answer twice.
        QTest::keyClick(status, Qt::Key_Space);
        QVERIFY(test::WaitForProgressJobs());
        QCOMPARE(Boxes(), answer + answer);
    }

    void refusedConnectionIsReportedWithItsReason() {
        // A local port that refuses connections, so the send fails at connect.
        test::RefusingPort port;
        FakeMachine machine;
        auto window = OpenWindow(machine);
        window->State().printerIpAddress = "127.0.0.1";
        window->State().tcp.port = port.Port();
        window->CaptureLinkSelection();
        QCOMPARE(window->State().link.kind, LinkKind::Ethernet);

        // Sent through the sender with no dialog; the box uses the Set command's failure text and
        // carries the refusal reason as its detail.
        QCOMPARE(test::SendAndWait(window->Sender(), PrinterCommand{0x12, 0x54}, true), std::optional<bool>(false));
        QCOMPARE(MessageBox::Shown().size(), size_t{1});
        QCOMPARE(MessageBox::Shown()[0].caption, QString("ERROR"));
        QCOMPARE(MessageBox::Shown()[0].text, QString("Set fail"));
        // The detail is matched loosely and without regard to case, since its wording comes from
        // the system; the message argument prints it on failure.
        QVERIFY2(MessageBox::Shown()[0].detail.contains("refused", Qt::CaseInsensitive),
                 qPrintable(MessageBox::Shown()[0].detail));
        QCOMPARE(MessageBox::Shown()[0].owner, static_cast<QWidget*>(window.get()));
    }

    void germanCatalogTranslatesTheWindow() {
        // The German catalog must exist in the build's binary folder, or the test fails with its
        // path.
        const QString catalog = QStringLiteral(KELVAD_BIN_DIR "/Lang/de/LC_MESSAGES/PrinterConfig.mo");
        QVERIFY2(QFile::exists(catalog), qPrintable(catalog));
        {
            test::LocaleEnvironment environment;
            // LANGUAGE selects the German catalog, and LC_ALL sets a UTF-8 locale for the texts.
            environment.BindUnder({{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}});
            FakeMachine machine;
            auto window = OpenWindow(machine);
            // The caption is compared with the catalog's own translation rather than a fixed
            // German string, and the version suffix stays as it is.
            QCOMPARE(window->windowTitle(),
                     QString::fromStdString(LoadText("PO_GSTR_KELVAD_MAIN_DLG_CAPTION")) + " v1.1");
            QCOMPARE(Control<QGroupBox>(window.get(), CMainDlg::kMainGroup)->title(),
                     QString("Verbindung zum Drucker"));
            QCOMPARE(Control<QRadioButton>(window.get(), CMainDlg::kPortRadio)->text(), QString("Anschluss:"));
            QCOMPARE(Control<QComboBox>(window.get(), CMainDlg::kPortList)->accessibleName(), QString("Anschluss:"));
            QCOMPARE(Control<QRadioButton>(window.get(), CMainDlg::kUsbRadio)->text(), QString("USB"));
            QVERIFY(test::SaveWindowShot(window.get(), "main-window-de"));
        }
        // Bumping gettext's catalog counter makes it drop its cached translations, so texts loaded
        // after rebinding come from the empty folder again.
        ++_nl_msg_cat_cntr;
        BindMessageCatalog(catalogs_.path().toStdString());
        FakeMachine machine;
        auto window = OpenWindow(machine);
        // Back to the built-in English texts.
        QCOMPARE(window->windowTitle(), QString("KelvadPrinterTool v1.1"));
        QCOMPARE(Control<QRadioButton>(window.get(), CMainDlg::kPortRadio)->text(), QString("Port:"));
    }

private:
    // Stays empty; binding it as the catalog directory gives the built-in texts.
    QTemporaryDir catalogs_;
};

QTEST_MAIN(MainDlgTest)
#include "main_dlg_test.moc"
