/*
 * Builds the body-on-angle dialog. It fills a glyph list with at most the first twelve entries of
 * the plz table and an angle list with four rows, AC, MC, DC and IC. Each list's selection is
 * copied into m1().derived (sel_P, sel_M) as it changes, so the next opening shows the same rows.
 * "berechnen" passes those two stored indices to DerivedModes::SelPlMC.
 */
#include "derived/ui/Pl2MC.h"

#include "app/ui/DesignForm.h"
#include "chart/render/ChartFonts.h"
#include "core/ChartState.h"
#include "derived/DerivedModes.h"

#include <QListWidget>
#include <QPushButton>


namespace {

// Lists allow one selected row and use a fixed look: white background, grey row lines, blue
// selection.
void styleList(QListWidget* l)
{
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #808080; }"
                                    "QListWidget::item { border-bottom: 1px solid #C0C0C0; color: black; }"
                                    "QListWidget::item:selected { background: #3875D7; color: white; }"));
}

void addRows(QListWidget* list, const QStringList& rows)
{
    for (const QString& text : rows) {
        auto* item = new QListWidgetItem(text, list);
        // Each row takes the list's width at the time of the call minus 4 and a height of 22.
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

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(216, 367));
    form->add({
        {"Label4", FormKind::Label, QStringLiteral("Planet auf Kardinalpunkt"), {21, 8, 193, 20}, Left | Top, 0, true},
        {"Label1", FormKind::Label, QStringLiteral("Planet"), {37, 31, 38, 20}, Left | Top, 11},
        {"Label2", FormKind::Label, QStringLiteral("Methode"), {97, 31, 51, 20}, Left | Top, 11},
        {"LB_P", FormKind::ListWidget, QString(), {44, 53, 23, 243}},
        {"LB_M", FormKind::ListWidget, QString(), {99, 53, 50, 90}},
        {"BtnClose", FormKind::Button, QStringLiteral("Abbruch"), {20, 327, 80, 20}},
        {"BtnOk", FormKind::Button, QStringLiteral("berechnen"), {113, 327, 83, 20}},
    });

    const ChartState& s = m1();
    auto* bodies = form->get<QListWidget>(u"LB_P");
    styleList(bodies);
    bodies->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodies->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second AstroFont entry names the glyph font; when it is empty or the table has fewer
    // than two entries, value(1) gives an empty string and the default glyph family is used.
    const QString glyphFamily
        = s.tables.AstroFont.value(1).isEmpty() ? ChartFonts::kGlyphFamily : s.tables.AstroFont.value(1);
    QFont glyphs(ChartFonts::family(glyphFamily));
    glyphs.setPixelSize(18);
    bodies->setFont(glyphs);
    addRows(bodies, s.tables.plz.mid(0, 12));
    // A stored index outside the rows is clamped, e.g. 15 selects row 11 and -1 selects row 0.
    bodies->setCurrentRow(qBound(0, s.derived.sel_P, 11));

    auto* angles = form->get<QListWidget>(u"LB_M");
    styleList(angles);
    addRows(angles, {QStringLiteral("→ AC"), QStringLiteral("→ MC"), QStringLiteral("→ DC"), QStringLiteral("→ IC")});
    // Same clamping for the four angles: 0..3.
    angles->setCurrentRow(qBound(0, s.derived.sel_M, 3));

    // Row -1 means no current row; it is ignored so the stored choice stays.
    connect(bodies, &QListWidget::currentRowChanged, this, [](int row) {
        if (row >= 0)
            m1().derived.sel_P = row;
    });
    connect(angles, &QListWidget::currentRowChanged, this, [](int row) {
        if (row >= 0)
            m1().derived.sel_M = row;
    });

    connect(form->get<QPushButton>(u"BtnClose"), &QPushButton::clicked, this, &Pl2MC::BtnClose_Action);
    auto* ok = form->get<QPushButton>(u"BtnOk");
    // Default button: Enter runs "berechnen".
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Pl2MC::BtnOk_Action);
}

void Pl2MC::BtnOk_Action()
{
    // Reads the stored indices, not the lists.
    const DerivedParams& d = m1().derived;
    // A failed computation has shown its message; the dialog stays for another choice.
    if (m_modes.SelPlMC(d.sel_P, d.sel_M))
        close();
}

void Pl2MC::BtnClose_Action()
{
    // Turns the mode off before the window goes.
    m_modes.cancel(DerivedMode::PlMC);
    close();
}

void Pl2MC::escapePressed()
{
    BtnClose_Action();
}
