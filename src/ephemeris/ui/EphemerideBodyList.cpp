// The body list and the display options of the ephemeris window: which
// body lines are drawn, body axes, spread and mirror points. Every change
// draws the graph anew from the last run; none runs the engine.

#include "ephemeris/ui/Ephemeride2.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The folder row's label, written again whenever the list folds.
const QString kPlaneten = QStringLiteral("Planeten");
// The list's height while open, against kListFolded (20) while folded.
constexpr int kListOpen = 220;

}

// Leaves only the folder row, with no body rows; fillcb adds those when the list opens.
void Ephemeride2::Listbox2_Open()
{
    m_Listbox2->clear();
    auto* folder = new QTreeWidgetItem(m_Listbox2);
    folder->setText(1, kPlaneten);
    folder->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    chkLBCheckboxes();
}

void Ephemeride2::chkLBCheckboxes()
{
    QTreeWidgetItem* folder = m_Listbox2->topLevelItem(0);
    if (!folder)
        return;
    // Index 0 of cb belongs to the folder row, so the loop starts at 1: the folder is Checked only
    // when every body entry is on, otherwise PartiallyChecked. A cb with one entry or none leaves
    // it Checked.
    const QVector<bool>& cb = m1().display.cb;
    Qt::CheckState state = Qt::Checked;
    for (qsizetype i = 1; i < cb.size(); ++i) {
        if (!cb.at(i)) {
            state = Qt::PartiallyChecked;
            break;
        }
    }
    folder->setCheckState(0, state);
}

void Ephemeride2::fillcb()
{
    QTreeWidgetItem* folder = m_Listbox2->topLevelItem(0);
    if (!folder)
        return;
    // Signals stay blocked while rows are rebuilt, so setting their check states fires no change
    // handlers.
    const QSignalBlocker block(m_Listbox2);
    qDeleteAll(folder->takeChildren());
    const ChartState& st = m1();
    // Eleven body rows, 0 to 10. Row i reads cb[i + 1] because cb[0] is the folder's, and it
    // counts as checked when cb is shorter. Its name comes from plzt, or is empty past plzt's end.
    for (int i = 0; i <= 10; ++i) {
        auto* row = new QTreeWidgetItem(folder);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setCheckState(0, st.display.cb.value(i + 1, true) ? Qt::Checked : Qt::Unchecked);
        row->setText(1, st.tables.plzt.value(i));
    }
    // The list grows to its open height and is raised so that it lies over the controls below it.
    m_form->setDesign(m_Listbox2, listDesign(kListOpen));
    m_Listbox2->raise();
}

void Ephemeride2::foldList(bool removeRows)
{
    QTreeWidgetItem* folder = m_Listbox2->topLevelItem(0);
    if (removeRows && folder) {
        const QSignalBlocker block(m_Listbox2);
        qDeleteAll(folder->takeChildren());
    }
    if (folder)
        folder->setText(1, kPlaneten);
    m_form->setDesign(m_Listbox2, listDesign(kListFolded));
}

void Ephemeride2::Listbox2_CellClick(QTreeWidgetItem* item)
{
    QTreeWidgetItem* folder = m_Listbox2->topLevelItem(0);
    if (item && folder) {
        // The folder maps to entry 0 and child k to entry k + 1, matching fillcb.
        const int row = item == folder ? 0 : folder->indexOfChild(item) + 1;
        QVector<bool>& cb = m1().display.cb;
        if (row >= 0 && row < cb.size()) {
            // The entry becomes the opposite of the row's current state: a checked child 2 sets
            // cb[3] false and unchecks the row. For the folder only cb[0] flips; chkLBCheckboxes
            // then sets its box from the body entries.
            cb[row] = !(item->checkState(0) == Qt::Checked);
            if (item != folder)
                item->setCheckState(0, cb[row] ? Qt::Checked : Qt::Unchecked);
        }
    }
    chkLBCheckboxes();
    redrawGraph();
}

void Ephemeride2::SetPopupEphTyp(int spread)
{
    // 360 maps to row 0, 90 to row 1 and 45 to row 2; any other spread also selects row 0.
    int row = 0;
    if (spread == 90)
        row = 1;
    else if (spread == 45)
        row = 2;
    m_PopupEphTyp->setCurrentIndex(row);
}

void Ephemeride2::PopupEphTyp_Change(int index)
{
    static const int spreads[] = {360, 90, 45};
    // An index outside 0..2, such as -1 from an empty combo, gives 360.
    m_ephtyp = index >= 0 && index < 3 ? spreads[index] : 360;
    if (m_hasStart)
        redrawGraph();
}

void Ephemeride2::BtnAxes_Action()
{
    // The axes flag lives in the shared chart state, not in this window.
    m1().display.Flg_Axes = !m1().display.Flg_Axes;
    {
        // Blocked so that setChecked does not fire the button's signal again.
        const QSignalBlocker block(m_BtnAxes);
        m_BtnAxes->setChecked(m1().display.Flg_Axes);
    }
    m_flgAsp = false;
    redrawGraph();
}

void Ephemeride2::ChkboxEphSpPt_Action(bool on)
{
    // Kept in the shared chart state; the graph is drawn again only once a start exists.
    m1().windows.flg_DrawSPPls = on;
    if (m_hasStart)
        redrawGraph();
}
