#include "derived/ui/Pl2MC.h"

#include "chart/render/ChartFonts.h"
#include "core/ChartState.h"
#include "derived/DerivedModes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <tuple>

namespace {

QListWidget* makeList(QWidget* in, const char* name, const QRect& place)
{
    auto* l = new QListWidget(in);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #808080; }"
                                    "QListWidget::item { border-bottom: 1px solid #C0C0C0; color: black; }"
                                    "QListWidget::item:selected { background: #3875D7; color: white; }"));
    return l;
}

void addRows(QListWidget* list, const QStringList& rows)
{
    for (const QString& text : rows) {
        auto* item = new QListWidgetItem(text, list);
        item->setSizeHint(QSize(list->width() - 4, 22));
        item->setTextAlignment(Qt::AlignCenter);
    }
}

}

Pl2MC::Pl2MC(DerivedModes& modes, QWidget* parent)
    : AppWindow(WindowSlot::Pl2MC, QStringLiteral("PlMC"), parent)
    , m_modes(modes)
{
    setObjectName(QStringLiteral("Pl2MC"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("{AppName}: PlanetX-MC"));
    setFixedSize(216, 367);
    setCentredOnChartWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    auto* title = new QLabel(QStringLiteral("Planet auf Kardinalpunkt"), area);
    title->setObjectName(QStringLiteral("Label4"));
    title->setGeometry(21, 8, 193, 20);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    for (const auto& [name, text, rect] : {std::tuple {"Label1", "Planet", QRect(37, 31, 38, 20)},
             std::tuple {"Label2", "Methode", QRect(97, 31, 51, 20)}}) {
        auto* l = new QLabel(QString::fromUtf8(text), area);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(rect);
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
    }

    const ChartState& s = m1();
    LB_P = makeList(area, "LB_P", QRect(44, 53, 23, 243));
    LB_P->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB_P->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString glyphFamily
        = s.tables.AstroFont.value(1).isEmpty() ? ChartFonts::kGlyphFamily : s.tables.AstroFont.value(1);
    QFont glyphs(ChartFonts::family(glyphFamily));
    glyphs.setPixelSize(18);
    LB_P->setFont(glyphs);
    addRows(LB_P, s.tables.plz.mid(0, 12));
    LB_P->setCurrentRow(qBound(0, s.derived.sel_P, 11));

    LB_M = makeList(area, "LB_M", QRect(99, 53, 50, 90));
    addRows(LB_M, {QStringLiteral("→ AC"), QStringLiteral("→ MC"), QStringLiteral("→ DC"), QStringLiteral("→ IC")});
    LB_M->setCurrentRow(qBound(0, s.derived.sel_M, 3));

    connect(LB_P, &QListWidget::currentRowChanged, this, [](int row) {
        if (row >= 0)
            m1().derived.sel_P = row;
    });
    connect(LB_M, &QListWidget::currentRowChanged, this, [](int row) {
        if (row >= 0)
            m1().derived.sel_M = row;
    });

    BtnClose = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(20, 327, 80, 20);
    connect(BtnClose, &QPushButton::clicked, this, &Pl2MC::BtnClose_Action);
    BtnOk = new QPushButton(QStringLiteral("berechnen"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(113, 327, 83, 20);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &Pl2MC::BtnOk_Action);
}

void Pl2MC::BtnOk_Action()
{
    const DerivedParams& d = m1().derived;
    // A failed computation has shown its message; the dialog stays for another choice.
    if (m_modes.SelPlMC(d.sel_P, d.sel_M))
        close();
}

void Pl2MC::BtnClose_Action()
{
    m_modes.cancel(DerivedMode::PlMC);
    close();
}

void Pl2MC::escapePressed()
{
    BtnClose_Action();
}
