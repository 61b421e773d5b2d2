/*
 * Builds the error report window on a DesignForm: two labels, a text area holding the report and
 * two buttons, with a fixed width and a height that may grow. What mailUrl() sends and what goes
 * to the clipboard when no mail program opens is the text area's content, not the stored message.
 * HandleException is the entry point for caught failures: it formats the report text and opens a
 * fresh window for it.
 */
#include "app/ui/ErrorReportWindow.h"

#include "app/AppStrings.h"
#include "app/AppVersion.h"
#include "app/ErrorReportMail.h"
#include "app/ui/DesignForm.h"
#include "core/MessageSink.h"
#include "core/ui/SpellCheck.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// Design size of the window; only the height can grow.
constexpr int kWidth = 523;
constexpr int kHeight = 312;
constexpr int kMaxHeight = 32000;

// Gives the exception's dynamic type in readable form as a demangled class name; when demangling
// fails (status not 0) the raw name from typeid is used instead.
QString typeName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    // The demangled buffer is allocated with malloc, and std::free on a null pointer does nothing,
    // so this line also covers the failed case.
    std::free(readable);
    return name;
}

}

// The folder paths are removed before anything shows the message, so the label, the text area and
// the mail all start from the same text.
win_ReportError::win_ReportError(const QString& report, QWidget* parent)
    : AppWindow(kNoSlot, QString(), parent)
    , m_errorMessage(ErrorReportMail::withoutPaths(report))
{
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(kWin_Title());
    // Equal minimum and maximum widths fix the width, and only the height range stays open, which
    // is what the anchors below rely on.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kMaxHeight);
    resize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xEC, 0xD4));
    setPalette(pal);
    setAutoFillBackground(true);

    // The labels stay at the top; the text area grows and the buttons follow
    // the bottom edge.
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(kWidth, kHeight));
    // The text area keeps top and bottom, so it stretches with the height. The buttons keep left
    // and bottom, so they move down, and they never move sideways because the width cannot change.
    form->add({
        {"ST_Sorry", FormKind::Label, kST_Sorry(), {20, 14, 483, 37}},
        {"ST_ErrorMessage", FormKind::Label, m_errorMessage, {20, 55, 483, 37}},
        {"TA_Report", FormKind::PlainTextEdit, QString(), {20, 104, 483, 145}, Left | Top | Bottom},
        {"PushButton1", FormKind::Button, QStringLiteral("Abbruch"), {342, 272, 80, 20}, Left | Bottom},
        {"PB_email", FormKind::Button, QStringLiteral("email"), {434, 272, 69, 20}, Left | Bottom},
    });
    auto* sorry = form->get<QLabel>(u"ST_Sorry");
    sorry->setWordWrap(true);
    sorry->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* message = form->get<QLabel>(u"ST_ErrorMessage");
    // Plain text keeps characters in the report from being read as rich-text markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italic = message->font();
    italic.setItalic(true);
    message->setFont(italic);
    QPalette red = message->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    message->setPalette(red);

    // TA_Report is the only control kept as a member, because mailUrl() and PB_email_Action() read
    // it later.
    TA_Report = form->get<QPlainTextEdit>(u"TA_Report");
    TA_Report->setPlainText(m_errorMessage);
    new SpellCheck(TA_Report);
    TA_Report->setTabChangesFocus(true);
    TA_Report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TA_Report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette white = TA_Report->palette();
    white.setColor(QPalette::Base, Qt::white);
    TA_Report->setPalette(white);

    auto* cancel = form->get<QPushButton>(u"PushButton1");
    // Email is the default button and Abbruch is kept from becoming default when it takes focus,
    // so Return goes to email.
    cancel->setAutoDefault(false);
    auto* email = form->get<QPushButton>(u"PB_email");
    email->setDefault(true);

    DesignForm::tabOrder({TA_Report, email, cancel});
    // Escape closes the window like "Abbruch".
    connect(cancel, &QPushButton::clicked, this, &win_ReportError::PushButton1_Action);
    connect(email, &QPushButton::clicked, this, [this] { PB_email_Action(); });
    // Wrapped texts no longer ask for a one-line width.
    form->relayout();
    // Focus starts in the report so the user can add to it right away.
    TA_Report->setFocus();
}

QString win_ReportError::kWin_Title()
{
    return QCoreApplication::translate("win_ReportError", "Report error");
}

QString win_ReportError::kST_Sorry()
{
    return QCoreApplication::translate("win_ReportError",
        "Sorry, but an error occured. It should not happen but unfortunately it has. "
        "Please report what you were doing before the program fell over.");
}

QUrl win_ReportError::mailUrl() const
{
    // What the user sees and may have added to in the text area is what is sent.
    const QString body = TA_Report->toPlainText() + QStringLiteral("\n\n");
    return ErrorReportMail::mailtoUrl(
        QString::fromUtf8(AppStrings::kAppEmail), QString::fromUtf8(ErrorReportMail::kSubject), body);
}

bool win_ReportError::PB_email_Action()
{
    try {
        // openUrl returns false when no program takes the mailto URL, and only then does the
        // clipboard fallback run.
        if (QDesktopServices::openUrl(mailUrl()))
            return true;
        QGuiApplication::clipboard()->setText(TA_Report->toPlainText());
        MessageSink::show(QStringLiteral("Es ist kein E-Mail-Programm eingerichtet. Der Fehlerbericht wurde in die "
                                         "Zwischenablage kopiert; bitte senden Sie ihn an ")
                + QString::fromUtf8(AppStrings::kAppEmail) + QLatin1Char('.'),
            MessageSink::Kind::Warning);
    } catch (const std::exception& e) {
        // A failure here opens one more report window for itself, and the result is still false.
        Module_ErrorHandling::HandleException(e, QStringLiteral("win_ReportError.Controls.PB_email.Action"));
    }
    return false;
}

void win_ReportError::PushButton1_Action()
{
    close();
}

namespace Module_ErrorHandling {

bool HandleException(const std::exception& error, const QString& where)
{
    // The list argument is empty. The report carries the program's short version, the exception's
    // type name and the place it was caught.
    const QString text = ErrorReportMail::handledExceptionText(
        AppVersion::current().xShort_Version, typeName(error), where, QStringList());
    // The window has no parent and nothing here waits for it, because show() returns at once.
    auto* window = new win_ReportError(text);
    window->show();
    return true;
}

}
