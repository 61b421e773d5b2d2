#include "derived/ui/Septar.h"

#include "core/ChartState.h"
#include "derived/DerivedModes.h"
#include "derived/SeptarChart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

    auto* group = new QGroupBox(QStringLiteral("Welches Septar soll berechnet werden?"), area);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(28, 20, 306, 94);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    auto* label = new QLabel(QStringLiteral("SeptarNr: "), area);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(107, 64, 68, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditField1 = new QLineEdit(area);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(176, 63, 54, 22);
    EditField1->setToolTip(QStringLiteral("SeptarNr eingeben"));
    setFieldColour(false);
    err = new QLabel(area);
    err->setObjectName(QStringLiteral("err"));
    err->setGeometry(28, 93, 306, 20);
    err->setAlignment(Qt::AlignCenter);
    err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));

    BtnCancel = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(150, 128, 80, 20);
    BtnOk = new QPushButton(QStringLiteral("Ok"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(242, 128, 80, 20);
    BtnOk->setDefault(true);
    setTabOrder(EditField1, BtnCancel);
    setTabOrder(BtnCancel, BtnOk);

    connect(EditField1, &QLineEdit::textChanged, this, &Septar::EditField1_TextChange);
    connect(BtnOk, &QPushButton::clicked, this, &Septar::BtnOk_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &Septar::BtnCancel_Action);
    EditField1->setFocus();
}

void Septar::setFieldColour(bool error)
{
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    EditField1->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void Septar::EditField1_TextChange()
{
    if (err->text().isEmpty())
        return;
    setFieldColour(false);
    err->clear();
}

void Septar::BtnOk_Action()
{
    const QString text = EditField1->text();
    if (!SeptarChart::number(text)) {
        // Refused: the number last accepted stays for the toolbar.
        err->setText(refusedText());
        setFieldColour(true);
        EditField1->setFocus();
        return;
    }
    m1().derived.septNrStr = text.trimmed();
    // A failed computation has shown its message; the dialog stays.
    if (m_modes.press(DerivedMode::Septar))
        close();
}

void Septar::BtnCancel_Action()
{
    m_modes.cancel(DerivedMode::Septar);
    close();
}

void Septar::escapePressed()
{
    BtnCancel_Action();
}
