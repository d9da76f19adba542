/*
 * Builds the printer settings dialog from tab pages. Most tabs are registered as profile pages
 * that can read and show a SettingsProfile; the search tab is added without that. Saving asks
 * which pages to include, merges each chosen page's values into one profile, refuses an empty
 * result, and writes it to a file picked through a replaceable chooser. Applying loads a file,
 * asks for any secrets it lacks, shows its values in every profile page, then sends the built
 * command pages one by one from each send's completion callback, keeping progress in a shared
 * ProfileSends until a summary box appears. captionIds_ holds one id per tab in tab order, and
 * both profileTabs_ indices and TabCaption rely on that order.
 */
#include "app/printer_set_dlg.h"

#include <string.h>

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "discovery/udp_search_tab_dlg.h"
#include "l10n/text_ui.h"
#include "settings/barcode_2d_dlg.h"
#include "settings/base_tab_dlg.h"
#include "settings/big5_tab_dlg.h"
#include "settings/black_mark_tab_dlg.h"
#include "settings/hot_time_dlg.h"
#include "settings/net_tab_dlg.h"
#include "settings/profile_save_dlg.h"
#include "settings/profile_secrets_dlg.h"
#include "settings/sequence_tab_dlg.h"
#include "settings/serial_tab_dlg.h"
#include "settings/vxm_tab_dlg.h"
#include "settings/wifi_tab_dlg.h"
#include "widgets/message_box_ui.h"
#include "widgets/printer_sender_ui.h"

namespace kelvad {
namespace {

constexpr const char* kProfileSuffix = "kprofile";
constexpr const char* kSuggestedProfileName = "printer-settings.kprofile";
// The Ethernet page's registration and SaveProfile's check for that page both use this constant,
// so the two stay in step.
constexpr const char* kEthernetCaptionId = "PO_PRINTER_SET_DLG_EHTERNET";

QString ProfileFilter() {
    // Gives the file dialogs a filter of the translated type name followed by " (*.kprofile)".
    return UiText("PO_GSTR_PROFILE_FILE_TYPE") + QStringLiteral(" (*.%1)").arg(QLatin1String(kProfileSuffix));
}

QPushButton* NewProfileButton(QWidget* parent, const char* textId, const char* captionId, const char* objectName) {
    auto* button = new QPushButton(UiText(textId), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(UiText(captionId));
    // Enter in a page's field must not press it.
    button->setAutoDefault(false);
    return button;
}

// Keys and PINs are overwritten before their memory is given back.
void Forget(std::string& secret) {
    // A plain clear would only reset the length and leave the bytes in the buffer; explicit_bzero
    // overwrites them in a way the compiler may not drop.
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// Only the optional Wi-Fi part and the VXM device name carry secrets here; absent parts are
// skipped.
void ForgetSecrets(SettingsProfile& profile) {
    if (profile.wifi) {
        Forget(profile.wifi->wpaKey);
        Forget(profile.wifi->wepKey);
    }
    if (profile.vxm.deviceName) Forget(profile.vxm.deviceName->pin);
}

// Told by the text, so that it stays right as pages learn new values.
bool HoldsNothing(const SettingsProfile& profile) {
    // Secrets are omitted from both texts, so a profile that holds only secrets also counts as
    // empty.
    return WriteProfileText(profile, SecretHandling::Omit) == WriteProfileText({}, SecretHandling::Omit);
}

void ForgetCommands(std::vector<ProfilePage>& pages) {
    for (ProfilePage& page : pages) {
        // Overwrites the bytes but keeps each command's size; the vectors are freed later by their
        // owner.
        for (PrinterCommand& command : page.commands) explicit_bzero(command.data(), command.size());
    }
}

}  // namespace

// The pages of an applied profile, sent one after the other as each send ends.
struct CPrinterSetDlg::ProfileSends {
    std::vector<ProfilePage> pages;
    // The index of the page being sent or next to send. Once sending stops, pages from here on
    // were never sent.
    std::size_t next = 0;
    // Captions of pages that were sent successfully.
    QStringList set;
    // Caption of the page whose send failed. While non-empty, no further page is sent.
    QString failed;

    // Also when the dialog closes in between and the rest is never sent.
    ~ProfileSends() { ForgetCommands(pages); }
};

CPrinterSetDlg::CPrinterSetDlg(PrinterSender& sender, QWidget* owner, const SearchContext* search)
    : TabFrame("PO_PRINTER_SET_DLG_CAPTION", owner), sender_(sender) {
    AddProfilePage("PO_PRINTER_SET_DLG_BASE", new CBaseTabDlg(sender, this));
    AddProfilePage(kEthernetCaptionId, new CNetTabDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_WIFI", new CWifiTabDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_BM", new CBlackMarkTabDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_VXM", new CVxmTabDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_HEART_TIME", new CHotTimeDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_2D_BAR", new C2DBARDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_SERIAL", new CSerialDlg(sender, this));
    // Found printers are not settings: the search page stores nothing.
    AddPage("PO_PRINTER_SET_DLG_SERIAL_PRINTER", new CUDPSearchTabDlg(sender, this, search));
    // AddPage does not record a caption id, so one is pushed by hand to keep captionIds_ one per
    // tab. Without it, every later profile tab would get an index one too low.
    captionIds_.emplace_back("PO_PRINTER_SET_DLG_SERIAL_PRINTER");
    AddProfilePage("PO_PRINTER_SET_DLG_BIG5", new CBig5TabDlg(sender, this));
    AddProfilePage("PO_PRINTER_SET_DLG_OTHER", new COtherDlg(sender, this), "Sequence Number");

    auto* save = NewProfileButton(this, "PO_GSTR_SAVE_PROFILE", "PO_GSTR_SAVE_PROFILE_CAPTION", "saveProfileButton");
    auto* apply =
        NewProfileButton(this, "PO_GSTR_APPLY_PROFILE", "PO_GSTR_APPLY_PROFILE_CAPTION", "applyProfileButton");
    connect(save, &QPushButton::clicked, this, &CPrinterSetDlg::SaveProfile);
    connect(apply, &QPushButton::clicked, this, &CPrinterSetDlg::ApplyProfile);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &CPrinterSetDlg::SaveProfile);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &CPrinterSetDlg::ApplyProfile);
    auto* row = new QHBoxLayout;
    row->addWidget(save);
    row->addWidget(apply);
    row->addStretch();
    static_cast<QBoxLayout*>(layout())->addLayout(row);

    // An empty result means the dialog was cancelled. The default suffix is added when the typed
    // name has none.
    chooseSaveFile_ = [this](const QString& suggested) {
        QFileDialog dialog(this, UiText("PO_GSTR_SAVE_PROFILE_CAPTION"), suggested, ProfileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QLatin1String(kProfileSuffix));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    chooseApplyFile_ = [this] {
        return QFileDialog::getOpenFileName(this, UiText("PO_GSTR_APPLY_PROFILE_CAPTION"), QString(), ProfileFilter());
    };
}

template <class Page>
void CPrinterSetDlg::AddProfilePage(const char* captionId, Page* page, const char* fallbackCaption) {
    AddPage(captionId, page, fallbackCaption);
    // The index is captionIds_.size() before the push, which is the tab just added. For example,
    // Base gets 0 and Ethernet gets 1; the search tab takes 8, so Big5 gets 9.
    profileTabs_.push_back({static_cast<int>(captionIds_.size()), page});
    captionIds_.emplace_back(captionId);
}

QString CPrinterSetDlg::TabCaption(const std::string& captionId) const {
    for (std::size_t tab = 0; tab < captionIds_.size(); ++tab) {
        // Returns the tab's current text, so the summary shows the same caption as the tab. Ids
        // that are not a tab's fall back to LoadText, with the id itself as the default.
        if (captionIds_[tab] == captionId) return Tabs()->tabText(static_cast<int>(tab));
    }
    return QString::fromStdString(LoadText(captionId, captionId));
}

void CPrinterSetDlg::SaveProfile() {
    QList<CProfileSaveDlg::PageChoice> pages;
    for (const ProfileTab& entry : profileTabs_) {
        // True only for the Ethernet page.
        const bool ownIdentity = captionIds_[static_cast<std::size_t>(entry.tab)] == kEthernetCaptionId;
        pages.push_back({Tabs()->tabText(entry.tab), ownIdentity});
    }
    CProfileSaveDlg choice(pages, this);
    if (choice.exec() != QDialog::Accepted) return;
    const QList<bool> chosen = choice.ChosenPages();

    SettingsProfile profile;
    for (std::size_t i = 0; i < profileTabs_.size(); ++i) {
        // QList::value returns false past the list's end, so pages without an entry count as not
        // chosen.
        if (!chosen.value(static_cast<qsizetype>(i))) continue;
        const ProfileTab& entry = profileTabs_[i];
        // A page refuses when a field it needs is invalid. Earlier pages may already have put
        // secrets into the profile, so they are wiped before returning.
        if (auto refusal = entry.view->ReadProfile(profile)) {
            // The page shows the field the operator has to mend.
            Tabs()->setCurrentIndex(entry.tab);
            MessageBox::Show(Tabs()->widget(entry.tab), *refusal);
            ForgetSecrets(profile);
            return;
        }
    }

    // Only pages with nothing typed yet were chosen (no SSID, no names).
    if (HoldsNothing(profile)) {
        MessageBox::Show(this, Notice::Error("PO_GSTR_PROFILE_EMPTY"));
        return;
    }

    // Suggests a file named kSuggestedProfileName in the home folder.
    const QString path = chooseSaveFile_(QDir::home().filePath(QLatin1String(kSuggestedProfileName)));
    if (!path.isEmpty()) {
        const auto saved = SaveProfileFile(path.toStdString(), profile, choice.Secrets());
        if (!saved) MessageBox::Show(this, saved.notice());
    }
    // Wipes the profile's secrets after a save, a failed save or a cancelled file choice.
    ForgetSecrets(profile);
}

void CPrinterSetDlg::ApplyProfile() {
    const QString path = chooseApplyFile_();
    if (path.isEmpty()) return;
    auto loaded = LoadProfileFile(path.toStdString());
    if (!loaded) {
        MessageBox::Show(this, loaded.notice());
        return;
    }
    SettingsProfile& profile = loaded.value();

    const std::vector<SecretField> missing = MissingSecrets(profile);
    if (!missing.empty()) {
        CProfileSecretsDlg ask(missing, this);
        if (ask.exec() != QDialog::Accepted) return;
        for (auto& [field, secret] : ask.TakeSecrets()) {
            SetSecret(profile, field, secret);
            // Each typed secret is wiped as soon as it has been set into the profile.
            Forget(secret);
        }
    }

    // Shows the values in the pages before the commands are built, so the pages display what is
    // about to be sent.
    for (const ProfileTab& entry : profileTabs_) entry.view->ShowProfile(profile);
    auto built = BuildProfilePages(profile);
    // Wipes the secrets right after building and before the result is checked, so the error path
    // is covered as well.
    ForgetSecrets(profile);
    if (!built) {
        MessageBox::Show(this, built.notice());
        return;
    }
    std::vector<ProfilePage>& pages = built.value();
    if (pages.empty()) {
        MessageBox::Show(this, Notice::Error("PO_GSTR_PROFILE_EMPTY"));
        return;
    }

    // The send callbacks share ownership of this state, so it lives until the last callback has
    // run. Its destructor then wipes the commands.
    auto sends = std::make_shared<ProfileSends>();
    sends->pages = std::move(pages);
    SendNextProfilePage(sends);
}

// One send per page; a page that fails has shown its box, and the pages after
// it are not sent, as a printer that refused one would likely refuse the next.
void CPrinterSetDlg::SendNextProfilePage(const std::shared_ptr<ProfileSends>& sends) {
    // Stops at the end of the list or after the first failure, and shows the summary in both
    // cases.
    if (sends->next == sends->pages.size() || !sends->failed.isEmpty()) {
        ShowProfileSummary(*sends);
        return;
    }
    const ProfilePage& page = sends->pages[sends->next];
    PrinterCommand bytes;
    // Joins a page's commands into one buffer, so each page is a single Send.
    for (const PrinterCommand& command : page.commands) bytes.insert(bytes.end(), command.begin(), command.end());
    sender_.Send(bytes, false, this, [this, sends](bool sent) {
        // Reads the caption before next advances, so it names the page this send carried.
        const QString caption = TabCaption(sends->pages[sends->next].titleId);
        ++sends->next;
        if (sent) {
            sends->set << caption;
        } else {
            sends->failed = caption;
        }
        SendNextProfilePage(sends);
    });
    // Wipes the local joined copy once Send has returned.
    explicit_bzero(bytes.data(), bytes.size());
}

void CPrinterSetDlg::ShowProfileSummary(const ProfileSends& sends) {
    QStringList notSent;
    // Pages from next onward were not sent. For example, with five pages where the third fails,
    // next is 3: two are listed as set, one as failed and two as not sent.
    for (std::size_t i = sends.next; i < sends.pages.size(); ++i) notSent << TabCaption(sends.pages[i].titleId);
    const QString separator = QStringLiteral(", ");
    QStringList lines;
    if (!sends.set.isEmpty()) lines << UiText("PO_GSTR_PROFILE_PAGES_SET").arg(sends.set.join(separator));
    if (!sends.failed.isEmpty()) lines << UiText("PO_GSTR_PROFILE_PAGE_FAILED").arg(sends.failed);
    if (!notSent.isEmpty()) lines << UiText("PO_GSTR_PROFILE_PAGES_NOT_SENT").arg(notSent.join(separator));
    // Uses the error caption whenever any page failed, even if others were set.
    const Caption caption = sends.failed.isEmpty() ? Caption::Success : Caption::Error;
    MessageBox::Show(this, QString::fromLatin1(CaptionText(caption)), lines.join(QLatin1Char('\n')));
}

}  // namespace kelvad
