// Presses on the chart canvas and the wheel rotation while the houses are
// hidden: a contextual press on the wheel gives the trigger date of the
// degree under the pointer, one on the positions table steps its factor
// column, an Alt press drags the page out as a JPEG file; the degree field,
// its arrows and the held arrow keys turn the wheel.

#include "app/ui/WindowRegistry.h"
#include "chart/render/PictureExport.h"
#include "chart/window/ChartMouse.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "engine/AgePoint.h"

#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>

void Horoskop::connectMouse()
{
    limitToDegreeText(m_Grad);
    connect(m_Grad, &QLineEdit::textChanged, this, &Horoskop::Grad_TextChange);
    connect(m_ACUpDown, &UpDownArrows::up, this, &Horoskop::AC_Up);
    connect(m_ACUpDown, &UpDownArrows::down, this, &Horoskop::AC_Down);
}

void Horoskop::Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    ChartState& s = m1();
    const double scale = s.sizes.skalFaktor;
    const bool contextual = button == Qt::RightButton || (modifiers & Qt::ControlModifier);
    if (contextual) {
        if (ChartMouse::inArea(ChartMouse::kWheelArea, pos.x(), pos.y(), scale)) {
            m_BBAusl->setChecked(true);
            const WheelView& v = m_view;
            const double left = ChartMouse::leftLongitude(s.display.Flg_ShowHSer, v.ShowHsOffs, s.chart.Hs[0]);
            const double degree = ChartMouse::degreeAt(pos.x(), pos.y(), scale, left, v.xcenter, v.ycenter);
            if (!triggerDialogOpen()) {
                s.trigger.AuslOffs = 0;
                // Switches the age point on; a click never switches it off.
                if (!s.trigger.Flg_Aktp)
                    SelAusl();
            }
            if (s.trigger.Flg_GradproJahr)
                s.trigger.AuslOffs = 0;
            AgePoint::Calc_Ausl(s.entry.Eing[EingField::GebDatum], s.chart.pl, s.chart.Hs, s.trigger.rhythmus,
                int(std::trunc(s.trigger.AuslOffs)), degree);
            const QString date = ChartMouse::triggerDate(s.trigger.aktuell[1]);
            openCompanion(WindowSlot::Ausloesungen);
            if (triggerDialogOpen()) {
                // The dialog writes the date into both date fields and applies it.
                emit chartEvents().triggerDatePicked(date, s.trigger.Flg_GradproJahr ? 1 : 0);
            } else {
                // Without the dialog the date becomes the reference date
                // itself, so the redraw shows the triggers of this degree.
                s.trigger.AuslDatum = date;
            }
        }
        if (ChartMouse::inArea(ChartMouse::kPositionsArea, pos.x(), pos.y(), scale))
            s.display.Flg_PlsFakt = ChartMouse::nextPlsFakt(s.display.Flg_PlsFakt);
        ZeigeHoroskop();
        return;
    }
    if (!(modifiers & Qt::AltModifier))
        return;

    const QString file = writeDragFile();
    if (file.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file)});
    mime->setImageData(buffer);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    QPixmap shown = QPixmap::fromImage(buffer);
    if (!shown.isNull())
        drag->setPixmap(shown.scaledToWidth(std::min(shown.width(), 300), Qt::SmoothTransformation));
    QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
    drag->exec(Qt::CopyAction);
    QGuiApplication::restoreOverrideCursor();
}

QString Horoskop::writeDragFile() const
{
    const EingRecord& e = m1().entry.Eing;
    return PictureExport::writeDragPicture(buffer, e[EingField::VorName], e[EingField::NachName]);
}

void Horoskop::Grad_TextChange()
{
    const ChartMouse::RotationFromText r = ChartMouse::rotationFromText(m_Grad->text());
    if (!r.rewrite.isEmpty()) {
        const QSignalBlocker block(m_Grad);
        m_Grad->setText(r.rewrite);
    }
    m_view.ShowHsOffs = r.offset;
    if (!m_polling)
        ZeigeHoroskop();
}

void Horoskop::AC_Up()
{
    WheelView& v = m_view;
    v.ShowHsOffs = ChartMouse::stepRotation(v.ShowHsOffs, +1);
    const QString text = ChartMouse::rotationText(v.ShowHsOffs);
    if (m_Grad->text() == text)
        Grad_TextChange();
    else
        m_Grad->setText(text);
}

void Horoskop::AC_Down()
{
    WheelView& v = m_view;
    v.ShowHsOffs = ChartMouse::stepRotation(v.ShowHsOffs, -1);
    const QString text = ChartMouse::rotationText(v.ShowHsOffs);
    if (m_Grad->text() == text)
        Grad_TextChange();
    else
        m_Grad->setText(text);
}

double Horoskop::Ac_PfeilTaste()
{
    if (!m_Timer2.isActive())
        m_Timer2.start();
    if (m_keys.downHeld())
        AC_Down();
    if (m_keys.upHeld())
        AC_Up();
    return m_view.ShowHsOffs;
}

void Horoskop::Timer2_Action()
{
    if (m_BBAnsicht->isChecked())
        frameLayoutStep();
    if (m1().display.Flg_ShowHSer)
        return;
    // Steps while polling only move the rotation; one redraw follows when the
    // rotation has changed (both keys held step down and up: no change).
    WheelView& v = m_view;
    const double before = v.ShowHsOffs;
    m_polling = true;
    v.ShowHsOffs = Ac_PfeilTaste();
    m_polling = false;
    if (v.ShowHsOffs != before)
        ZeigeHoroskop();
}
