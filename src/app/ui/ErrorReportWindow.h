#pragma once
// The error report window: an apology, the report and the button that sends it
// by mail. Each report gets a window of its own (no registry slot, deleted when
// closed); the caller shows it without waiting, or waits with execModal() when
// the program cannot go on. Return presses "email", Escape closes like "Abbruch".

#include "app/ui/AppWindow.h"

#include <QString>
#include <QUrl>

#include <exception>

class QPlainTextEdit;

class win_ReportError : public AppWindow {
    Q_OBJECT
public:
    // The report is shown with its folder paths taken out; that text, as the
    // user may then edit it, is what the mail sends.
    explicit win_ReportError(const QString& report, QWidget* parent = nullptr);

    QString ErrorMessage() const { return m_errorMessage; }

    static QString kWin_Title();
    static QString kST_Sorry();

    // Opens the report in the mail program; without a mail program the report
    // goes to the clipboard and the user is told so. Returns true when the mail
    // program took it.
    bool PB_email_Action();
    void PushButton1_Action();

    // The mail address that the report opens in the mail program.
    QUrl mailUrl() const;

private:
    QPlainTextEdit* TA_Report = nullptr;
    QString m_errorMessage;
};

namespace Module_ErrorHandling {
// Opens a new report window for a failure caught at `where` and shows it.
// Returns true (the failure counts as handled).
bool HandleException(const std::exception& error, const QString& where);
}
