/*
 * Equinox and ingress dialog. It collects a body, a year and a zodiac degree, and checks the
 * degree and the year with AequinoxChart. On success it stores them in the derived parameters and
 * lets DerivedModes compute. A field that fails turns to the error colour and takes the focus, and
 * turns white again once edited. "Abbruch" and Escape both cancel the mode.
 */
#include "derived/ui/Aequinox.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "derived/AequinoxChart.h"
#include "derived/DerivedModes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>


Aequinox::Aequinox(DerivedModes& modes, QWidget* parent)
    : AppWindow(WindowSlot::Aequinox, QStringLiteral("Aequinoktium"), parent)
    , m_modes(modes)
{
    setObjectName(QStringLiteral("Aequinox"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("{AppName}: Äquinoktien"));
    setMinimumSize(64, 64);
    resize(254, 139);
    setCentredOnChartWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(254, 139));
    form->add({
        {"Label4", FormKind::Label, QStringLiteral("Berechne Äquinoktium/Ingress"), {21, 12, 213, 20}},
        {"Label1", FormKind::Label, QStringLiteral("Planet"), {23, 36, 38, 20}, Left | Top, 11},
        {"Label3", FormKind::Label, QStringLiteral("Jahr"), {82, 36, 38, 20}, Left | Top, 11},
        {"Label2", FormKind::Label, QStringLiteral("TK-Grad"), {174, 36, 62, 20}, Left | Top, 11},
        {"CmBoPls", FormKind::ComboBox, QString(), {21, 54, 50, 20}},
        {"Jahr", FormKind::LineEdit, QString(), {80, 54, 80, 22}},
        {"CmBoKl", FormKind::ComboBox, QString(), {172, 54, 62, 22}},
        {"BtnClose", FormKind::Button, QStringLiteral("Abbruch"), {45, 99, 80, 20}},
        {"BtnOk", FormKind::Button, QStringLiteral("berechnen"), {137, 99, 97, 20}},
    });

    const ChartState& s = m1();
    m_CmBoPls = form->get<QComboBox>(u"CmBoPls");
    // The list holds the first 13 entries of plzt. The stored AequPl is clamped into range, so an
    // out-of-range value selects the first or last entry.
    m_CmBoPls->addItems(s.tables.plzt.mid(0, 13));
    m_CmBoPls->setCurrentIndex(qBound(0, s.derived.AequPl, int(m_CmBoPls->count()) - 1));

    // The radix's year; the chart on show may be a derived one.
    const EingRecord& radix = DerivedModes::radixAvailable() ? s.entry.tmp_Eing : s.entry.Eing;
    m_Jahr = form->get<QLineEdit>(u"Jahr");
    // The year field gets everything after the second dot of the birth date, such as "1969" from
    // "15.03.1969".
    m_Jahr->setText(radix[EingField::GebDatum].section(QLatin1Char('.'), 2));

    m_CmBoKl = form->get<QComboBox>(u"CmBoKl");
    // The list offers 0, 30, …, 330, but any degree can be typed. With no completer and no
    // insertion, typed text never enters the list.
    m_CmBoKl->setEditable(true);
    m_CmBoKl->setCompleter(nullptr);
    m_CmBoKl->setInsertPolicy(QComboBox::NoInsert);
    for (int d = 0; d < 360; d += 30)
        m_CmBoKl->addItem(QString::number(d));
    m_CmBoKl->setCurrentIndex(0);
    markField(m_Jahr, false);

    auto* ok = form->get<QPushButton>(u"BtnOk");
    ok->setDefault(true);
    connect(m_Jahr, &QLineEdit::textChanged, this, [this] { markField(m_Jahr, false); });
    connect(m_CmBoKl, &QComboBox::editTextChanged, this, [this] { markField(m_CmBoKl, false); });
    connect(ok, &QPushButton::clicked, this, &Aequinox::BtnOk_Action);
    connect(form->get<QPushButton>(u"BtnClose"), &QPushButton::clicked, this, &Aequinox::BtnClose_Action);
}

void Aequinox::markField(QWidget* field, bool error)
{
    // The colour goes into the style sheet as six hex digits, so a value such as 0xFF0000 gives
    // "#ff0000".
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    // The selector names the widget's type so the colour reaches only that field. Any field other
    // than the year is styled as a combo box.
    const char* kind = field == m_Jahr ? "QLineEdit" : "QComboBox";
    field->setStyleSheet(
        QStringLiteral("%1 { background: #%2; }").arg(QLatin1String(kind)).arg(c, 6, 16, QLatin1Char('0')));
}

void Aequinox::BtnOk_Action()
{
    // The degree is checked before the year. The first bad field is marked and focused, and
    // nothing is stored.
    const QString degreeText = m_CmBoKl->currentText();
    if (!AequinoxChart::degree(degreeText)) {
        markField(m_CmBoKl, true);
        m_CmBoKl->setFocus();
        return;
    }
    if (!AequinoxChart::year(m_Jahr->text())) {
        markField(m_Jahr, true);
        m_Jahr->setFocus();
        return;
    }
    // The choices are stored only once both pass, and trimmed, because SelAequinox reads them from
    // here. AequPl also preselects the body the next time the dialog opens.
    DerivedParams& d = m1().derived;
    d.AequPl = m_CmBoPls->currentIndex();
    d.AequJr = m_Jahr->text().trimmed();
    d.AequKl = degreeText.trimmed();
    // A failed computation has shown its message; the dialog stays.
    if (m_modes.SelAequinox())
        close();
}

void Aequinox::BtnClose_Action()
{
    // The mode is cancelled before the window closes, so a derived chart on show gives way to the
    // radix.
    m_modes.cancel(DerivedMode::Aequinox);
    close();
}

void Aequinox::escapePressed()
{
    // Escape acts exactly as "Abbruch".
    BtnClose_Action();
}
