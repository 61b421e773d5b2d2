/*
 * Builds the "Sonstiges" page: four web rows (button and field), three folder rows and a signature
 * field, placed by a DesignForm. The event filter catches a web field losing focus;
 * webField_LostFocus then writes its text into the matching PathSettings member of m1() and may
 * move the focus on to its button. That button opens the stored address. The backup and AAF
 * folders reach m1() when their field is left or through chooseInto with the injected chooser.
 * load() fills the fields from a ChartState, and store() writes the web fields and the signature
 * back.
 */
#include "settings/ui/SettingsOtherPage.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"
#include "settings/FolderText.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/TypingLimit.h"

#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

using namespace FormAnchor;

namespace {

// Columns in window points: the buttons, the fields right of them.
constexpr int kLeft = 36;
constexpr int kButtonWidth = 120;
// Fields start 10 points right of the buttons: 36 + 120 + 10 = 166.
constexpr int kFieldLeft = kLeft + kButtonWidth + 10;
constexpr int kFieldWidth = 300;

// Shared by all four web buttons and by the database-path button.
const QString kWebTip = QStringLiteral(
    "Mit dem BrowserDialog die gewünschte Webseite auswählen, die Webadresse kopieren und dann hier eintragen.");

// The help address settings of the four web rows.
QString PathSettings::*const kWebGlobals[] = {&PathSettings::hilfeOrte, &PathSettings::hilfeZeitzonen,
    &PathSettings::hilfeSommerzeiten, &PathSettings::hilfeLaenderAbk};

// The look of the bevel buttons: flat, in their design colour.
void bevelLook(QPushButton* b, const QString& tip, const char* colour)
{
    // The colour is hex digits without "#", inserted after the "#" in the style sheet; a disabled
    // button gets grey text.
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #%1; border: 1px solid #888; }"
                                    "QPushButton:disabled { color: #888; }")
                         .arg(QLatin1String(colour)));
}

// Start folder for the folder choosers below.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}

// chooseFolder may be empty; chooseInto checks it before calling.
SettingsOtherPage::SettingsOtherPage(ChooseFolder chooseFolder, QWidget* parent)
    : QWidget(parent)
    , m_chooseFolder(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("Sonstiges"));
    DesignForm* form = SettingsLayout::pageForm(this);
    form->add({"Label41", FormKind::Label, QStringLiteral("Webadressen zu Beispielen :"), {kLeft, 48, 300, 18},
        Left | Top, 11});

    // Object names of button and field, the button caption, and the text handed to the field when
    // the form creates it.
    struct WebRow {
        const char* button;
        const char* caption;
        const char* field;
        const char* sample;
    };
    const WebRow rows[] = {
        {"BtnOrte", "OrtKoordinaten", "WebOrte", "https://www.geonames.org/"},
        {"BtnZZ", "Zeitzonen", "WebZeitZonen", "https://www.timeanddate.com/time/zones/"},
        {"BtnSZ", "Sommerzeiten", "WebSommerZeiten", "https://www.timeanddate.com/time/dst/"},
        {"BtnLand", "Länderkürzel", "WebLaenderAbk", "https://www.iso.org/obp/ui/#search/code/"},
    };
    // Row i must match kWebGlobals[i], m_web[i] and m_webButtons[i]; the lambda captures i to pick
    // all three.
    for (int i = 0; i < 4; ++i) {
        const WebRow& r = rows[i];
        // Rows 32 points apart: tops 74, 106, 138, 170.
        const int top = 74 + i * 32;
        auto* b = form->add<QPushButton>(
            {r.button, FormKind::Button, QString::fromUtf8(r.caption), {kLeft, top, kButtonWidth, 22}});
        bevelLook(b, kWebTip, "66CCFF");
        auto* e = form->add<QLineEdit>(
            {r.field, FormKind::LineEdit, QString::fromUtf8(r.sample), {kFieldLeft, top, kFieldWidth, 22}});
        // Focus-out on this field reaches webField_LostFocus through eventFilter.
        e->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { webButton_Action(i); });
        m_webButtons << b;
        m_web << e;
    }
    // Only the places field gets a typing limit, 100 characters.
    TypingLimit::apply(m_web[0], 100);
    // With no focus, the summer-times button is skipped by webField_LostFocus and left out of the
    // tab order.
    m_webButtons[2]->setFocusPolicy(Qt::NoFocus);

    // The signature field spans from the button column to the right edge of the fields: 166 + 300
    // - 36 = 430 points.
    form->add({
        {"Label65", FormKind::Label, QStringLiteral("Pfadadresse zu..."), {kLeft, 206, 200, 18}, Left | Top, 11},
        {"BtnDbPfad", FormKind::Button, QStringLiteral("Datenbank-Pfad"), {kLeft, 230, kButtonWidth, 22}},
        {"DbPfad", FormKind::LineEdit, QStringLiteral("Documents/VendrakolloDoks/"),
            {kFieldLeft, 230, kFieldWidth, 22}},
        {"BtnBkpPfad", FormKind::Button, QStringLiteral("Backup-Pfad"), {kLeft, 262, kButtonWidth, 22}},
        {"BkupPfad", FormKind::LineEdit, QStringLiteral("Documents/VendrakolloDoks/Backups/"),
            {kFieldLeft, 262, kFieldWidth, 22}},
        {"BtnAAFPfad", FormKind::Button, QStringLiteral("AAF-Pfad"), {kLeft, 294, kButtonWidth, 22}},
        {"AAFPfad", FormKind::LineEdit, QStringLiteral("Documents/AAF"), {kFieldLeft, 294, kFieldWidth, 22}},
        {"Label42", FormKind::Label, QStringLiteral("Signatur: "), {kLeft, 338, 200, 18}, Left | Top, 11},
        {"SignatureFld", FormKind::LineEdit, QStringLiteral("Erika Mustermann"),
            {kLeft, 358, kFieldLeft + kFieldWidth - kLeft, 22}},
    });
    form->get<QLabel>(u"Label65")->hide();
    m_BtnDbPfad = form->get<QPushButton>(u"BtnDbPfad");
    bevelLook(m_BtnDbPfad, kWebTip, "66FFFF");
    m_BtnDbPfad->setFocusPolicy(Qt::NoFocus);
    // The database row only shows its path: button and field are disabled and have no filter, so
    // nothing typed there returns to the settings.
    m_BtnDbPfad->setEnabled(false);
    m_DbPfad = form->get<QLineEdit>(u"DbPfad");
    m_DbPfad->setEnabled(false);
    m_BtnBkpPfad = form->get<QPushButton>(u"BtnBkpPfad");
    bevelLook(m_BtnBkpPfad,
        QStringLiteral("Im Finder den Ordner Dokumente/VendrakolloDoks> den Backups-Orner suchen und öffnen und jetzt "
                       "<Selektieren> klicken."),
        "66CCFF");
    m_BtnBkpPfad->setFocusPolicy(Qt::NoFocus);
    m_BkupPfad = form->get<QLineEdit>(u"BkupPfad");
    // Leaving this field writes its text into PfadAstroBackups.
    m_BkupPfad->installEventFilter(this);
    m_BtnAAFPfad = form->get<QPushButton>(u"BtnAAFPfad");
    bevelLook(m_BtnAAFPfad,
        QStringLiteral("Im Finder den Ordner <- AAF> suchen und öffnen und jetzt im <Selektieren> klicken. "),
        "66CCFF");
    m_BtnAAFPfad->setFocusPolicy(Qt::NoFocus);
    m_AAFPfad = form->get<QLineEdit>(u"AAFPfad");
    m_AAFPfad->installEventFilter(this);
    m_SignatureFld = form->get<QLineEdit>(u"SignatureFld");
    // The signature is limited to 85 typed characters; text set by load() stays whole.
    TypingLimit::apply(m_SignatureFld, 85);
    for (QLineEdit* e : findChildren<QLineEdit*>())
        SettingsLayout::whiteField(e);
    // The buttons' captions measured with their style sheets.
    form->relayout();

    connect(m_BtnBkpPfad, &QPushButton::clicked, this, &SettingsOtherPage::BtnBkpPfad_Action);
    connect(m_BtnAAFPfad, &QPushButton::clicked, this, &SettingsOtherPage::BtnAAFPfad_Action);

    // Only focusable, enabled controls are listed: the summer-times button, the database row and
    // the folder buttons are left out.
    DesignForm::tabOrder({m_webButtons[0], m_web[0], m_webButtons[1], m_web[1], m_web[2], m_webButtons[3], m_web[3],
        m_BkupPfad, m_AAFPfad, m_SignatureFld});
}

void SettingsOtherPage::load(const ChartState& state)
{
    const PathSettings& p = state.paths;
    for (int i = 0; i < 4; ++i)
        m_web[i]->setText(p.Pfade.value(i));
    m_DbPfad->setText(p.PfadDuvirov);
    m_BkupPfad->setText(p.PfadAstroBackups);
    m_AAFPfad->setText(p.Pfad_AAF);
    m_SignatureFld->setText(state.texts.ownerSignature);
}

void SettingsOtherPage::store(ChartState& state)
{
    PathSettings& p = state.paths;
    // Pads Pfade so that Pfade[0..3] below can be indexed.
    while (p.Pfade.size() < 4)
        p.Pfade.append(QString());
    for (int i = 0; i < 4; ++i) {
        // Each web text goes both into its named member and into Pfade[i]; the folder paths are
        // not written here, as they already reached m1() when left or chosen.
        p.*kWebGlobals[i] = m_web[i]->text();
        p.Pfade[i] = m_web[i]->text();
    }
    state.texts.ownerSignature = m_SignatureFld->text();
}

void SettingsOtherPage::webField_LostFocus(int index)
{
    QLineEdit* field = m_web[index];
    // Takes effect at once, before "Speichern".
    m1().paths.*kWebGlobals[index] = field->text();
    // The places address moves on to its button only when it looks like an
    // address; the others always do (their button may refuse the focus).
    if (index == 0 && field->text().size() <= 10)
        return;
    QPushButton* button = m_webButtons[index];
    if (button->focusPolicy() == Qt::NoFocus)
        return;
    // After the focus change in progress has finished.
    QTimer::singleShot(0, button, [button] { button->setFocus(Qt::OtherFocusReason); });
}

void SettingsOtherPage::webButton_Action(int index)
{
    // Reads the stored setting, not the field, so it opens what was saved when the field was last
    // left.
    const QString address = m1().paths.*kWebGlobals[index];
    // Only web and mail addresses go to the system's opener.
    const auto url = LinkingLabel::openableUrl(address);
    // An address that is not http, https or mailto opens nothing.
    if (!url)
        return;
    QDesktopServices::openUrl(*url);
    // For time zones and summer times the field is set back to the stored address.
    if (index == 1 || index == 2)
        m_web[index]->setText(address);
}

void SettingsOtherPage::chooseInto(
    QLineEdit* field, QString& setting, const QString& title, const QString& prompt, const QString& start)
{
    // No chooser or a cancelled choice (empty text) leaves both the setting and the field
    // unchanged.
    const QString chosen = m_chooseFolder ? m_chooseFolder(title, prompt, start) : QString();
    if (chosen.isEmpty())
        return;
    // setting refers into m1().paths, so the chosen folder takes effect immediately.
    setting = FolderText::chosen(chosen);
    field->setText(setting);
    // Repaints now rather than waiting for the event loop.
    field->repaint();
}

void SettingsOtherPage::BtnBkpPfad_Action()
{
    chooseInto(m_BkupPfad, m1().paths.PfadAstroBackups, QStringLiteral("Backup-Pfad"),
        QStringLiteral("Wo soll das Backup hin?"),
        QDir(documents()).filePath(QStringLiteral("VendrakolloDoks/Backups")));
}

void SettingsOtherPage::BtnAAFPfad_Action()
{
    chooseInto(m_AAFPfad, m1().paths.Pfad_AAF, QStringLiteral("AAF-Pfad"), QStringLiteral("Wo soll das AAF hin?"),
        QDir(documents()).filePath(QStringLiteral("- AAF")));
}

// Returns the base result, so the focus event still reaches the field itself.
bool SettingsOtherPage::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field, not the window going to the back.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // qobject_cast yields null for a watched object that is not a line edit; indexOf then
        // gives -1.
        const int web = int(m_web.indexOf(qobject_cast<QLineEdit*>(watched)));
        if (web >= 0)
            webField_LostFocus(web);
        else if (watched == m_BkupPfad)
            m1().paths.PfadAstroBackups = m_BkupPfad->text();
        else if (watched == m_AAFPfad)
            m1().paths.Pfad_AAF = m_AAFPfad->text();
    }
    return QWidget::eventFilter(watched, event);
}
