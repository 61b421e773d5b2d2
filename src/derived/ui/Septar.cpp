/*
 * Asks for a Septar number and computes the Septar chart. "Ok" checks the text with
 * SeptarChart::number. Accepted text is stored trimmed in m1().derived.septNrStr before
 * DerivedModes::press runs the computation. Refused text shows an orange message under the field
 * and colours the field with the error colour. Both are cleared at the next edit of the field.
 */
#include "derived/ui/Septar.h"

#include "core/ChartState.h"
#include "derived/DerivedModes.h"
#include "derived/SeptarChart.h"
#include "app/ui/DesignForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Static, so the message is available without a dialog.
QString Septar::refusedText()
{
    return QStringLiteral(" Keine gültige SeptarNr !");
}

Septar::Septar(DerivedModes& modes, QWidget* parent)
    : AppWindow(WindowSlot::Septar, QStringLiteral("SeptarDialog"), parent)
    , m_modes(modes)
{
    setObjectName(QStringLiteral("Septar"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("{AppName}: Septar"));
    setFixedSize(363, 168);
    setCentredOnChartWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(363, 168));
    form->add({
        {"GroupBox1", FormKind::GroupBox, QStringLiteral("Welches Septar soll berechnet werden?"), {28, 20, 306, 94},
            Left | Top, 0, true},
        {"Label1", FormKind::Label, QStringLiteral("SeptarNr: "), {107, 64, 68, 20}},
        {"EditField1", FormKind::LineEdit, QString(), {176, 63, 54, 22}},
        {"err", FormKind::Label, QString(), {28, 93, 306, 20}},
        {"BtnCancel", FormKind::Button, QStringLiteral("Abbruch"), {150, 128, 80, 20}},
        {"BtnOk", FormKind::Button, QStringLiteral("Ok"), {242, 128, 80, 20}},
    });
    form->get<QLabel>(u"Label1")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_EditField1 = form->get<QLineEdit>(u"EditField1");
    m_EditField1->setToolTip(QStringLiteral("SeptarNr eingeben"));
    // The field starts white.
    setFieldColour(false);
    m_err = form->get<QLabel>(u"err");
    m_err->setAlignment(Qt::AlignCenter);
    m_err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));
    auto* cancel = form->get<QPushButton>(u"BtnCancel");
    auto* ok = form->get<QPushButton>(u"BtnOk");
    ok->setDefault(true);
    // Tab goes field, "Abbruch", "Ok".
    DesignForm::tabOrder({m_EditField1, cancel, ok});

    connect(m_EditField1, &QLineEdit::textChanged, this, &Septar::EditField1_TextChange);
    connect(ok, &QPushButton::clicked, this, &Septar::BtnOk_Action);
    connect(cancel, &QPushButton::clicked, this, &Septar::BtnCancel_Action);
    m_EditField1->setFocus();
}

void Septar::setFieldColour(bool error)
{
    // Error colour from the chart state, else white; formatted as six zero-padded hex digits, e.g.
    // 0x0000FF gives "#0000ff".
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    m_EditField1->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void Septar::EditField1_TextChange()
{
    // Only a shown refusal is undone, so ordinary typing does not restyle the field.
    if (m_err->text().isEmpty())
        return;
    setFieldColour(false);
    m_err->clear();
}

void Septar::BtnOk_Action()
{
    const QString text = m_EditField1->text();
    if (!SeptarChart::number(text)) {
        // Refused: the number last accepted stays for the toolbar.
        m_err->setText(refusedText());
        setFieldColour(true);
        m_EditField1->setFocus();
        return;
    }
    // Stored before press, so the computation reads the new number.
    m1().derived.septNrStr = text.trimmed();
    // A failed computation has shown its message; the dialog stays.
    if (m_modes.press(DerivedMode::Septar))
        close();
}

void Septar::BtnCancel_Action()
{
    // Turns the Septar mode off, then closes.
    m_modes.cancel(DerivedMode::Septar);
    close();
}

void Septar::escapePressed()
{
    // Escape acts as "Abbruch".
    BtnCancel_Action();
}
