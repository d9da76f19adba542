#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/tab_frame_ui.h"

class QPushButton;

namespace kelvad {

class PrinterSender;
class ProfileView;
struct SearchContext;

// The Set Printer dialog: eleven pages, built afresh at every opening, and
// the settings profiles of its pages: saved to a file, applied from one.
class CPrinterSetDlg : public TabFrame {
    Q_OBJECT
public:
    // `search` reaches the Search Printer page; without it that page lists nothing.
    CPrinterSetDlg(PrinterSender& sender, QWidget* owner, const SearchContext* search = nullptr);

    // Test seams: the file dialogs of Save (given the suggested path) and
    // Apply; an empty path is a cancel.
    void SetSaveFileChooser(std::function<QString(const QString& suggested)> chooser) {
        chooseSaveFile_ = std::move(chooser);
    }
    void SetApplyFileChooser(std::function<QString()> chooser) { chooseApplyFile_ = std::move(chooser); }

    // "Save Profile...": which pages, the file, then the file is written.
    void SaveProfile();
    // "Apply Profile...": the file, the secrets it lacks, its values shown in
    // the pages, then each page's commands sent, and a summary once the last
    // send has ended (returns before that).
    void ApplyProfile();

private:
    struct ProfileSends;
    struct ProfileTab {
        int tab;
        ProfileView* view;
    };

    template <class Page>
    void AddProfilePage(const char* captionId, Page* page, const char* fallbackCaption = "");
    QString TabCaption(const std::string& captionId) const;
    void SendNextProfilePage(const std::shared_ptr<ProfileSends>& sends);
    void ShowProfileSummary(const ProfileSends& sends);

    PrinterSender& sender_;
    std::vector<ProfileTab> profileTabs_;
    std::vector<std::string> captionIds_;  // per tab
    std::function<QString(const QString&)> chooseSaveFile_;
    std::function<QString()> chooseApplyFile_;
};

}  // namespace kelvad
