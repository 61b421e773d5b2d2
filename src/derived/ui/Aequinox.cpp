#include "derived/ui/Aequinox.h"

#include "core/ChartState.h"
#include "derived/AequinoxChart.h"
#include "derived/DerivedModes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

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

    auto* title = new QLabel(QStringLiteral("Berechne Äquinoktium/Ingress"), area);
    title->setObjectName(QStringLiteral("Label4"));
    title->setGeometry(21, 12, 213, 20);
    for (const auto& [name, text, rect] :
        {std::tuple {"Label1", "Planet", QRect(23, 36, 38, 20)}, std::tuple {"Label3", "Jahr", QRect(82, 36, 38, 20)},
            std::tuple {"Label2", "TK-Grad", QRect(174, 36, 62, 20)}}) {
        auto* l = new QLabel(QString::fromUtf8(text), area);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(rect);
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
    }

    const ChartState& s = m1();
    CmBoPls = new QComboBox(area);
    CmBoPls->setObjectName(QStringLiteral("CmBoPls"));
    CmBoPls->setGeometry(21, 54, 50, 20);
    CmBoPls->addItems(s.tables.plzt.mid(0, 13));
    CmBoPls->setCurrentIndex(qBound(0, s.derived.AequPl, int(CmBoPls->count()) - 1));

    // The radix's year; the chart on show may be a derived one.
    const EingRecord& radix = DerivedModes::radixAvailable() ? s.entry.tmp_Eing : s.entry.Eing;
    Jahr = new QLineEdit(radix[EingField::GebDatum].section(QLatin1Char('.'), 2), area);
    Jahr->setObjectName(QStringLiteral("Jahr"));
    Jahr->setGeometry(80, 54, 80, 22);

    CmBoKl = new QComboBox(area);
    CmBoKl->setObjectName(QStringLiteral("CmBoKl"));
    CmBoKl->setGeometry(172, 54, 62, 22);
    CmBoKl->setEditable(true);
    CmBoKl->setCompleter(nullptr);
    CmBoKl->setInsertPolicy(QComboBox::NoInsert);
    for (int d = 0; d < 360; d += 30)
        CmBoKl->addItem(QString::number(d));
    CmBoKl->setCurrentIndex(0);
    markField(Jahr, false);

    BtnClose = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(45, 99, 80, 20);
    BtnOk = new QPushButton(QStringLiteral("berechnen"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(137, 99, 97, 20);
    BtnOk->setDefault(true);

    connect(Jahr, &QLineEdit::textChanged, this, [this] { markField(Jahr, false); });
    connect(CmBoKl, &QComboBox::editTextChanged, this, [this] { markField(CmBoKl, false); });
    connect(BtnOk, &QPushButton::clicked, this, &Aequinox::BtnOk_Action);
    connect(BtnClose, &QPushButton::clicked, this, &Aequinox::BtnClose_Action);
}

void Aequinox::markField(QWidget* field, bool error)
{
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    const char* kind = field == Jahr ? "QLineEdit" : "QComboBox";
    field->setStyleSheet(
        QStringLiteral("%1 { background: #%2; }").arg(QLatin1String(kind)).arg(c, 6, 16, QLatin1Char('0')));
}

void Aequinox::BtnOk_Action()
{
    const QString degreeText = CmBoKl->currentText();
    if (!AequinoxChart::degree(degreeText)) {
        markField(CmBoKl, true);
        CmBoKl->setFocus();
        return;
    }
    if (!AequinoxChart::year(Jahr->text())) {
        markField(Jahr, true);
        Jahr->setFocus();
        return;
    }
    DerivedParams& d = m1().derived;
    d.AequPl = CmBoPls->currentIndex();
    d.AequJr = Jahr->text().trimmed();
    d.AequKl = degreeText.trimmed();
    // A failed computation has shown its message; the dialog stays.
    if (m_modes.SelAequinox())
        close();
}

void Aequinox::BtnClose_Action()
{
    m_modes.cancel(DerivedMode::Aequinox);
    close();
}

void Aequinox::escapePressed()
{
    BtnClose_Action();
}
