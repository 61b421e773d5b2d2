// Presses on the chart canvas and the wheel rotation while the houses are
// hidden: a contextual press on the wheel gives the trigger date of the
// degree under the pointer, one on the positions table steps its factor
// column, an Alt press drags the page out as a JPEG file; the degree field,
// its arrows and the held arrow keys turn the wheel.

#include "chart/render/PictureExport.h"
#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/ChartMouse.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "chart/window/HoroskopInteraction.h"
#include "chart/window/UpDownArrows.h"
#include "core/ChartState.h"
#include "engine/AgePoint.h"

#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>

void Horoskop::Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->Canvas1_MouseDown(pos, button, modifiers);
}

void Horoskop::Timer2_Action()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->Timer2_Action();
}

void HoroskopInteraction::connectMouse()
{
    // The degree field takes up to three digits and one decimal ("##9.9").
    m_win->Grad()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}([.,]\\d?)?$")), m_win->Grad()));
    connect(m_win->Grad(), &QLineEdit::textChanged, this, &HoroskopInteraction::Grad_TextChange);
    connect(m_win->ACUpDown(), &UpDownArrows::up, this, &HoroskopInteraction::AC_Up);
    connect(m_win->ACUpDown(), &UpDownArrows::down, this, &HoroskopInteraction::AC_Down);
}

void HoroskopInteraction::Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    ChartState& s = m1();
    const double scale = s.sizes.skalFaktor;
    const bool contextual = button == Qt::RightButton || (modifiers & Qt::ControlModifier);
    if (contextual) {
        if (ChartMouse::inArea(ChartMouse::kWheelArea, pos.x(), pos.y(), scale)) {
            m_win->BBAusl()->setChecked(true);
            const WheelView& v = m_win->view();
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
            const ChartCompanionWindows& c = chartCompanionWindows();
            if (c.Ausloesungen)
                c.Ausloesungen()->show();
            if (triggerDialogOpen() && c.setTriggerDates && c.DoAusl) {
                c.setTriggerDates(date);
                c.DoAusl();
            } else {
                // Without the dialog the date becomes the reference date
                // itself, so the redraw shows the triggers of this degree.
                s.trigger.AuslDatum = date;
            }
        }
        if (ChartMouse::inArea(ChartMouse::kPositionsArea, pos.x(), pos.y(), scale))
            s.display.Flg_PlsFakt = ChartMouse::nextPlsFakt(s.display.Flg_PlsFakt);
        redraw();
        return;
    }
    if (!(modifiers & Qt::AltModifier))
        return;

    const QString file = writeDragFile();
    if (file.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file)});
    mime->setImageData(m_win->buffer);
    auto* drag = new QDrag(m_win);
    drag->setMimeData(mime);
    QPixmap shown = QPixmap::fromImage(m_win->buffer);
    if (!shown.isNull())
        drag->setPixmap(shown.scaledToWidth(std::min(shown.width(), 300), Qt::SmoothTransformation));
    QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
    drag->exec(Qt::CopyAction);
    QGuiApplication::restoreOverrideCursor();
}

QString HoroskopInteraction::writeDragFile() const
{
    const EingRecord& e = m1().entry.Eing;
    return PictureExport::writeDragPicture(m_win->buffer, e[EingField::VorName], e[EingField::NachName]);
}

void HoroskopInteraction::Grad_TextChange()
{
    const ChartMouse::RotationFromText r = ChartMouse::rotationFromText(m_win->Grad()->text());
    if (!r.rewrite.isEmpty()) {
        const QSignalBlocker block(m_win->Grad());
        m_win->Grad()->setText(r.rewrite);
    }
    m_win->view().ShowHsOffs = r.offset;
    if (!m_polling)
        redraw();
}

void HoroskopInteraction::AC_Up()
{
    WheelView& v = m_win->view();
    v.ShowHsOffs = ChartMouse::stepRotation(v.ShowHsOffs, +1);
    const QString text = ChartMouse::rotationText(v.ShowHsOffs);
    if (m_win->Grad()->text() == text)
        Grad_TextChange();
    else
        m_win->Grad()->setText(text);
}

void HoroskopInteraction::AC_Down()
{
    WheelView& v = m_win->view();
    v.ShowHsOffs = ChartMouse::stepRotation(v.ShowHsOffs, -1);
    const QString text = ChartMouse::rotationText(v.ShowHsOffs);
    if (m_win->Grad()->text() == text)
        Grad_TextChange();
    else
        m_win->Grad()->setText(text);
}

double HoroskopInteraction::Ac_PfeilTaste()
{
    if (!m_win->Timer2()->isActive())
        m_win->Timer2()->start();
    if (m_keys.downHeld())
        AC_Down();
    if (m_keys.upHeld())
        AC_Up();
    return m_win->view().ShowHsOffs;
}

void HoroskopInteraction::Timer2_Action()
{
    if (m_win->BBAnsicht()->isChecked())
        frameLayoutStep();
    if (m1().display.Flg_ShowHSer)
        return;
    // Steps while polling only move the rotation; one redraw follows when the
    // rotation has changed (both keys held step down and up: no change).
    WheelView& v = m_win->view();
    const double before = v.ShowHsOffs;
    m_polling = true;
    v.ShowHsOffs = Ac_PfeilTaste();
    m_polling = false;
    if (v.ShowHsOffs != before)
        redraw();
}
