#include "settings/ui/Einstellungen.h"

#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "engine/ChartEngine.h"
#include "settings/ui/ColourSwatch.h"
#include "settings/ui/SettingsAcClockPage.h"
#include "settings/ui/SettingsDisplayPage.h"
#include "settings/ui/SettingsFontsPage.h"
#include "settings/ui/SettingsOrbPage.h"
#include "settings/ui/SettingsOtherPage.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kDesignWidth = 544;
constexpr int kDesignHeight = 522;
const QString kWindowKey = QStringLiteral("Einstellungen");

}

namespace SettingsUi {

QColor FarbeSelect(const QColor& start, QWidget* parent)
{
    const QColor c = QColorDialog::getColor(start, parent, QString());
    return c.isValid() ? c : start;
}

QString chooseFolder(const QString& title, const QString& prompt, const QString& startFolder, QWidget* parent)
{
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    dialog.setLabelText(QFileDialog::LookIn, prompt);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

}

Einstellungen::Einstellungen(AppContext& ctx, const SettingsUi::Hooks& hooks)
    : AppWindow(WindowSlot::Einstellungen, kWindowKey)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("Einstellungen"));
    setWindowTitle(QStringLiteral("{AppName}: Einstellungen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    setCentredWhenNew(true);
    // Escape acts as "Abbruch"; Return presses no button (none is the default).
    setDialogKeys(true);
    showMenuBar(Menueleiste1());

    std::function<void()> runAcUhr = hooks.runAcUhr;
    if (!runAcUhr) {
        runAcUhr = [app = QPointer<App>(ctx.app)] {
            if (app && app->runAcUhr)
                app->runAcUhr();
        };
    }
    m_services = SettingsSave::programServices(runAcUhr);
    if (hooks.savePrefs)
        m_services.savePrefs = hooks.savePrefs;
    SettingsUi::Hooks picker = hooks;
    if (!picker.pickColour)
        picker.pickColour = &SettingsUi::FarbeSelect;
    if (!picker.chooseFolder)
        picker.chooseFolder = &SettingsUi::chooseFolder;

    m_central = new QWidget(this);
    setCentralWidget(m_central);
    const int menuHeight = menuBar() && !menuBar()->isNativeMenuBar() ? menuBar()->sizeHint().height() : 0;
    setFixedSize(kDesignWidth, kDesignHeight + menuHeight);

    m_TabPanel1 = new QTabWidget(m_central);
    m_TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    m_TabPanel1->setGeometry(14, 6, 504, 471);
    m_display = new SettingsDisplayPage(
        [this, pick = picker.pickColour](const QColor& start) { return pick(start, this); }, m_TabPanel1);
    m_orbs = new SettingsOrbPage(m_TabPanel1);
    m_acClock = new SettingsAcClockPage(m_windows, m_TabPanel1);
    m_fonts = new SettingsFontsPage(m_TabPanel1);
    m_other = new SettingsOtherPage([this, choose = picker.chooseFolder](const QString& title, const QString& prompt,
                                        const QString& start) { return choose(title, prompt, start, this); },
        m_TabPanel1);
    buildControls();
    connect(m_acClock, &SettingsAcClockPage::showRequested, this, [this] { m_TabPanel1->setCurrentWidget(m_acClock); });

    connect(m_display, &SettingsDisplayPage::windowColourChanged, this, [this] { paintWindowColour(m_central); });
    connect(m_BtnOk, &QPushButton::clicked, this, &Einstellungen::BtnOk_Action);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &Einstellungen::BtnAbbrechen_Action);
    connect(&chartEvents(), &ChartEvents::displayChanged, this, qOverload<>(&QWidget::update));
    // The flag follows the window's open state, whichever way it closes.
    connect(this, &AppWindow::opened, this, [] { m1().windows.Flg_Einstellungen = true; });
    connect(this, &AppWindow::closed, this, [] { m1().windows.Flg_Einstellungen = false; });
    Event_Open();
}

Einstellungen::~Einstellungen() = default;

void Einstellungen::buildControls()
{
    m_TabPanel1->addTab(m_display, QStringLiteral("Darstellung"));
    m_TabPanel1->addTab(m_acClock, QStringLiteral("AC-Uhr"));
    m_TabPanel1->addTab(m_orbs, QStringLiteral("Orbis"));
    m_TabPanel1->addTab(m_fonts, QStringLiteral("Fonts"));
    m_TabPanel1->addTab(m_other, QStringLiteral("Sonstiges"));
    m_TabPanel1->setCurrentIndex(0);

    m_BtnAbbrechen = new QPushButton(QStringLiteral("Abbruch"), m_central);
    m_BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    m_BtnAbbrechen->setGeometry(kDesignWidth - 184, kDesignHeight - 32, 80, 20);
    m_BtnOk = new QPushButton(QStringLiteral("Speichern"), m_central);
    m_BtnOk->setObjectName(QStringLiteral("BtnOk"));
    m_BtnOk->setGeometry(kDesignWidth - 94, kDesignHeight - 32, 80, 20);
    // Return never presses a button of this window.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void Einstellungen::Event_Open()
{
    // Placeholders, stored position, registry slot and the check mark of
    // "Einstellungen..." are the window base's.
    ChartState& s = m1();
    paintWindowColour(m_central);
    // The group-fate text windows close beside an open chart window.
    if (s.windows.isOpen(WindowSlot::Horoskop)) {
        m_windows.close(WindowSlot::GSPInfo);
        m_windows.close(WindowSlot::GSPInfo2);
    }
    m_acClock->load(s);
    // The popup keeps the row its own opening chose; a click on one of the
    // three labels brings it in line.
    s.tables.ephIndex = Java::Chk_SweEphe(s.tables.ephIndex);
    m_orbs->load(s.tables.orbis);
    m_fonts->load(s);
    m_other->load(s);
    if (ColourSwatch* first = m_display->swatch("FarbeRadPls"))
        first->setFocus(Qt::OtherFocusReason);
}

bool Einstellungen::BtnOk_Action()
{
    SettingsSave::Pages pages;
    pages.display = m_display;
    pages.fonts = m_fonts;
    pages.orbs = m_orbs;
    pages.acClock = m_acClock;
    pages.other = m_other;
    if (!SettingsSave::save(pages, m1(), m_services))
        return false;
    close();
    return true;
}

void Einstellungen::BtnAbbrechen_Action()
{
    close();
}

void Einstellungen::RedrawHoroskop()
{
    SettingsSave::redrawChart(m1());
}
