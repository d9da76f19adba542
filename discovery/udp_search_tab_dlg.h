#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "discovery/discovery_protocol.h"
#include "discovery/search_context.h"
#include "widgets/tab_page_ui.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace kelvad {

// "Search Printer": broadcasts the search request, lists every printer the
// listener hands over, and acts on the selected one directly over TCP (never
// over the main window's link).
class CUDPSearchTabDlg : public TabPage {
    Q_OBJECT
public:
    enum ControlId {
        kPrinterList = 1092,
        kSearchButton = 1093,
        kSetButton = 1094,
        kStatusButton = 1095,
        kSelfTestButton = 1096,
        kRebootButton = 1097,
        kLocalAddressLabel = 1098,
        kNoticeLabel = 1099,
    };
    static constexpr int kTableSize = 1024;
    // The wait after "Printer Info" sent its command, for the printer to take
    // its new settings, before the search is repeated.
    static constexpr int kRepeatSearchDelayMs = 3000;

    // Without a context the page lists nothing and searches with the defaults.
    CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent, const SearchContext* context = nullptr);
    ~CUDPSearchTabDlg() override;

    // The source address of the request (empty: any) and what the label shows.
    const LocalAddress& LocalIpAddress() const { return localAddress_; }
    int FoundCount() const { return count_; }
    const DiscoveredPrinter& FoundPrinter(int row) const { return table_->at(static_cast<std::size_t>(row)); }

public slots:
    // Search Printers: restarts a listener that failed, sends the request and
    // empties the list.
    void Search();

private:
    // The search three seconds after "Printer Info": it empties the list of
    // the rows that were there before the wait only, so replies that came in
    // meanwhile stay listed with those to the new request.
    void RepeatSearch();
    bool SendSearchRequest();
    void RemoveFirstRows(int rows);
    void AddPrinters(const std::vector<DiscoveredPrinter>& printers);
    // The status lines under the notice: a listener that cannot receive, and
    // a machine whose adapters have no address.
    void ShowListenerState();
    void SetStatusNotice(QLabel*& label, const char* name, const QString& text);
    // The selected row, or nullopt after "Please select a existent printer!".
    std::optional<int> SelectedRow();
    void OnSet();
    void SendToSelected(ByteView command);
    void ShowSelectedStatus();
    void SelectRowUnderPointer();

    SearchContext context_;
    LocalAddress localAddress_;
    DiscoveryListener::ReceiverId receiverId_ = 0;

    // The found printers, row i in entry i; part of the page, so a reply
    // allocates nothing here.
    std::unique_ptr<std::array<DiscoveredPrinter, kTableSize>> table_;
    int count_ = 0;
    // While a repeated search is pending: the rows it is to remove.
    std::optional<int> rowsBeforeWait_;

    QTreeWidget* list_ = nullptr;
    QLabel* localLabel_ = nullptr;
    QTimer* hoverTimer_ = nullptr;
    QLabel* listenerNotice_ = nullptr;
    QLabel* addressNotice_ = nullptr;
};

}  // namespace kelvad
