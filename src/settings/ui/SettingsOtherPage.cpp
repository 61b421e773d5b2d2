#include "settings/ui/SettingsOtherPage.h"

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

namespace {

constexpr int kLeft = 20;
constexpr int kButtonWidth = 120;
constexpr int kFieldLeft = kLeft + kButtonWidth + 10;
constexpr int kFieldWidth = 300;

const QString kWebTip = QStringLiteral(
    "Mit dem BrowserDialog die gewünschte Webseite auswählen, die Webadresse kopieren und dann hier eintragen.");

// The help address settings of the four web rows.
QString PathSettings::*const kWebGlobals[] = {&PathSettings::hilfeOrte, &PathSettings::hilfeZeitzonen,
    &PathSettings::hilfeSommerzeiten, &PathSettings::hilfeLaenderAbk};

QPushButton* makeButton(
    QWidget* parent, const char* name, const QString& caption, const QString& tip, const QString& colour)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #%1; border: 1px solid #888; }"
                                    "QPushButton:disabled { color: #888; }")
                         .arg(colour));
    return b;
}

QLineEdit* makeOtherField(QWidget* parent, const char* name, const QString& placeholder)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(placeholder);
    SettingsLayout::whiteField(e);
    return e;
}

QLabel* makeLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    SettingsLayout::setPixelSize(l, 11);
    return l;
}

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}

SettingsOtherPage::SettingsOtherPage(ChooseFolder chooseFolder, QWidget* parent)
    : QWidget(parent)
    , m_chooseFolder(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("Sonstiges"));
    makeLabel(this, QStringLiteral("Webadressen zu Beispielen :"))->setGeometry(kLeft, 14, 300, 18);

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
    for (int i = 0; i < 4; ++i) {
        const WebRow& r = rows[i];
        QPushButton* b = makeButton(this, r.button, QString::fromUtf8(r.caption), kWebTip, QStringLiteral("66CCFF"));
        b->setGeometry(kLeft, 40 + i * 32, kButtonWidth, 22);
        QLineEdit* e = makeOtherField(this, r.field, QString::fromUtf8(r.sample));
        e->setGeometry(kFieldLeft, 40 + i * 32, kFieldWidth, 22);
        e->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { webButton_Action(i); });
        m_webButtons << b;
        m_web << e;
    }
    TypingLimit::apply(m_web[0], 100);
    m_webButtons[2]->setFocusPolicy(Qt::NoFocus);

    auto* pathCaption = makeLabel(this, QStringLiteral("Pfadadresse zu..."));
    pathCaption->setGeometry(kLeft, 172, 200, 18);
    pathCaption->hide();
    m_BtnDbPfad = makeButton(this, "BtnDbPfad", QStringLiteral("Datenbank-Pfad"), kWebTip, QStringLiteral("66FFFF"));
    m_BtnDbPfad->setGeometry(kLeft, 196, kButtonWidth, 22);
    m_BtnDbPfad->setFocusPolicy(Qt::NoFocus);
    m_BtnDbPfad->setEnabled(false);
    m_DbPfad = makeOtherField(this, "DbPfad", QStringLiteral("Documents/VendrakolloDoks/"));
    m_DbPfad->setGeometry(kFieldLeft, 196, kFieldWidth, 22);
    m_DbPfad->setEnabled(false);

    m_BtnBkpPfad = makeButton(this, "BtnBkpPfad", QStringLiteral("Backup-Pfad"),
        QStringLiteral("Im Finder den Ordner Dokumente/VendrakolloDoks> den Backups-Orner suchen und öffnen und jetzt "
                       "<Selektieren> klicken."),
        QStringLiteral("66CCFF"));
    m_BtnBkpPfad->setGeometry(kLeft, 228, kButtonWidth, 22);
    m_BtnBkpPfad->setFocusPolicy(Qt::NoFocus);
    m_BkupPfad = makeOtherField(this, "BkupPfad", QStringLiteral("Documents/VendrakolloDoks/Backups/"));
    m_BkupPfad->setGeometry(kFieldLeft, 228, kFieldWidth, 22);
    m_BkupPfad->installEventFilter(this);

    m_BtnAAFPfad = makeButton(this, "BtnAAFPfad", QStringLiteral("AAF-Pfad"),
        QStringLiteral("Im Finder den Ordner <- AAF> suchen und öffnen und jetzt im <Selektieren> klicken. "),
        QStringLiteral("66CCFF"));
    m_BtnAAFPfad->setGeometry(kLeft, 260, kButtonWidth, 22);
    m_BtnAAFPfad->setFocusPolicy(Qt::NoFocus);
    m_AAFPfad = makeOtherField(this, "AAFPfad", QStringLiteral("Documents/AAF"));
    m_AAFPfad->setGeometry(kFieldLeft, 260, kFieldWidth, 22);
    m_AAFPfad->installEventFilter(this);

    makeLabel(this, QStringLiteral("Signatur: "))->setGeometry(kLeft, 304, 200, 18);
    m_SignatureFld = makeOtherField(this, "SignatureFld", QStringLiteral("Erika Mustermann"));
    m_SignatureFld->setGeometry(kLeft, 324, kFieldLeft + kFieldWidth - kLeft, 22);
    TypingLimit::apply(m_SignatureFld, 85);

    connect(m_BtnBkpPfad, &QPushButton::clicked, this, &SettingsOtherPage::BtnBkpPfad_Action);
    connect(m_BtnAAFPfad, &QPushButton::clicked, this, &SettingsOtherPage::BtnAAFPfad_Action);

    QWidget* order[] = {m_webButtons[0], m_web[0], m_webButtons[1], m_web[1], m_web[2], m_webButtons[3], m_web[3],
        m_BkupPfad, m_AAFPfad, m_SignatureFld};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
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
    while (p.Pfade.size() < 4)
        p.Pfade.append(QString());
    for (int i = 0; i < 4; ++i) {
        p.*kWebGlobals[i] = m_web[i]->text();
        p.Pfade[i] = m_web[i]->text();
    }
    state.texts.ownerSignature = m_SignatureFld->text();
}

void SettingsOtherPage::webField_LostFocus(int index)
{
    QLineEdit* field = m_web[index];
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
    const QString address = m1().paths.*kWebGlobals[index];
    // Only web and mail addresses go to the system's opener.
    const auto url = LinkingLabel::openableUrl(address);
    if (!url)
        return;
    QDesktopServices::openUrl(*url);
    if (index == 1 || index == 2)
        m_web[index]->setText(address);
}

void SettingsOtherPage::chooseInto(
    QLineEdit* field, QString& setting, const QString& title, const QString& prompt, const QString& start)
{
    const QString chosen = m_chooseFolder ? m_chooseFolder(title, prompt, start) : QString();
    if (chosen.isEmpty())
        return;
    setting = FolderText::chosen(chosen);
    field->setText(setting);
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

bool SettingsOtherPage::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field, not the window going to the back.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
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
