#pragma once
// The window that stands in front of long work: what is being done, how far it
// got and, when the work can stop early, a Cancel button. It never closes
// itself on the operator's word: the work decides when it is over.

#include <QDialog>
#include <cstdint>

class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvad {

class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    // `cancellable` shows the Cancel button; without it Escape and the close
    // box do nothing, since nothing could stop the work.
    ProgressDialog(const QString& text, bool cancellable, QWidget* owner);

    // sent of total bytes; total 0 shows a busy bar (the size is not known).
    void SetProgress(std::uint64_t sent, std::uint64_t total);
    // Once cancelling, the text says so and Cancel is no longer offered.
    bool Cancelling() const { return cancelling_; }
    // Closes the dialog for good; only the one who runs the work calls it.
    void Finish();

    void reject() override;  // Escape

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RequestCancel();

    QLabel* text_;
    QProgressBar* bar_;
    QDialogButtonBox* buttons_;
    QPushButton* cancel_ = nullptr;
    bool cancellable_;
    bool cancelling_ = false;
    bool finished_ = false;
};

}  // namespace kelvad
