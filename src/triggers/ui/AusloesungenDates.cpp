// The date fields of the trigger dialog, their arrows and "aktuell": the
// fields are checked as typed and on leaving them (FieldChecker, messages in
// `err`), the arrows step the date by days, months of 30 days and years of
// 365.5 days and apply it at once.

#include "triggers/ui/Ausloesungen.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/ui/FieldChecker.h"
#include "core/ui/UpDownArrows.h"
#include "engine/RhythmChoice.h"
#include "triggers/TriggerDates.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Typing stops at `limit` characters; texts the program sets stay whole
// (a year before -999 gives 11).
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* field, int limit)
        : QObject(field)
        , m_field(field)
        , m_limit(limit)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
            if (printable && m_field->text().size() - m_field->selectedText().size() >= m_limit)
                return true;
        }
        return false;
    }

private:
    QLineEdit* m_field;
    int m_limit;
};

constexpr int kDateLength = 10;
// The date and degree fields, and the labels over the date arrows, in design points.
constexpr int kFieldPoints = 12;
constexpr int kDateLabelPoints = 11;

}

void Ausloesungen::buildDateControls(DesignForm& form)
{
    // Each page has its date field, "zu Datum", "aktuell" and the day, month
    // and year arrows under "T", "M", "J", at the same places.
    using K = FormKind;
    using namespace FormAnchor;
    constexpr int LT = Left | Top;
    const QString hint = QStringLiteral("00.00.0000");
    form.add({
        {"aktPDatum", K::LineEdit, hint, {92, 74, 90, 22}, LT, kFieldPoints},
        {"aktPDatum1", K::LineEdit, hint, {92, 73, 90, 22}, LT, kFieldPoints},
        {"aktPDatumtxt", K::Label, QStringLiteral("zu Datum"), {95, 59, 66, 14}, LT, kDateLabelPoints},
        {"aktPDatumtxt1", K::Label, QStringLiteral("zu Datum"), {95, 59, 66, 14}, LT, kDateLabelPoints},
        {"aktuell", K::Button, QStringLiteral("aktuell"), {192, 74, 74, 20}},
        {"aktuell1", K::Button, QStringLiteral("aktuell"), {192, 74, 74, 20}},
    });
    m_aktPDatum = form.get<QLineEdit>(u"aktPDatum");
    m_aktPDatum1 = form.get<QLineEdit>(u"aktPDatum1");
    m_aktuell = form.get<QPushButton>(u"aktuell");
    m_aktuell1 = form.get<QPushButton>(u"aktuell1");

    // The arrows' font is the labels' so that nothing in their 11-pixel
    // halves is taller than they are.
    const auto arrows = [&](const char* name, QRect place) {
        auto* a = form.place(new UpDownArrows(m_central), place, LT, name);
        QFont f = a->font();
        f.setPixelSize(kDateLabelPoints);
        a->setFont(f);
        return a;
    };
    m_UpDownTag = arrows("UpDownTag", {40, 73, 14, 22});
    m_UpDownMonat = arrows("UpDownMonat", {57, 73, 14, 23});
    m_UpDownJahr = arrows("UpDownJahr", {74, 73, 13, 23});
    m_UpDownTag1 = arrows("UpDownTag1", {40, 73, 14, 22});
    m_UpDownMonat1 = arrows("UpDownMonat1", {57, 73, 14, 23});
    m_UpDownJahr1 = arrows("UpDownJahr1", {74, 73, 13, 23});
    const char* const names0[] = {"aktPDatumtxt2", "aktPDatumtxt21", "aktPDatumtxt211"};
    const char* const names1[] = {"aktPDatumtxt212", "aktPDatumtxt213", "aktPDatumtxt2111"};
    const QString letters[] = {QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("J")};
    const int lefts[] = {43, 60, 78};
    for (int i = 0; i < 3; ++i) {
        m_page0 << form.add(FormRow {names0[i], K::Label, letters[i], {lefts[i], 59, 8, 14}, LT, kDateLabelPoints});
        m_page1 << form.add(FormRow {names1[i], K::Label, letters[i], {lefts[i], 59, 8, 14}, LT, kDateLabelPoints});
    }
    m_page0 << m_aktPDatum << form.widget(u"aktPDatumtxt") << m_aktuell << m_UpDownTag << m_UpDownMonat << m_UpDownJahr;
    m_page1 << m_aktPDatum1 << form.widget(u"aktPDatumtxt1") << m_aktuell1 << m_UpDownTag1 << m_UpDownMonat1
            << m_UpDownJahr1;

    // The start degree fields exist but are never shown or enabled.
    form.add({
        {"aktPGrad1", K::LineEdit, QStringLiteral("000.0"), {92, 119, 90, 22}, LT, kFieldPoints},
        {"aktPGrad", K::LineEdit, QStringLiteral("000.0"), {92, 159, 90, 22}, LT, kFieldPoints},
    });
    m_aktPGrad1 = form.get<QLineEdit>(u"aktPGrad1");
    m_aktPGrad = form.get<QLineEdit>(u"aktPGrad");
    for (QLineEdit* e : {m_aktPDatum, m_aktPDatum1, m_aktPGrad1, m_aktPGrad}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
    for (QLineEdit* e : {m_aktPGrad1, m_aktPGrad}) {
        e->setEnabled(false);
        e->hide();
    }
}

void Ausloesungen::connectDateControls()
{
    for (QLineEdit* field : {m_aktPDatum, m_aktPDatum1}) {
        FieldChecker::attach(field, FieldChecker::Kind::Date, m_err, FieldChecker::Option::WhiteOnKey);
        new TypingLimit(field, kDateLength);
    }
    const auto arrows = [this](UpDownArrows* a, QLineEdit* field, double days) {
        connect(a, &UpDownArrows::up, this, [this, field, days] { stepDate(field, days); });
        connect(a, &UpDownArrows::down, this, [this, field, days] { stepDate(field, -days); });
    };
    arrows(m_UpDownTag, m_aktPDatum, TriggerDates::kDay);
    arrows(m_UpDownMonat, m_aktPDatum, TriggerDates::kMonth);
    arrows(m_UpDownJahr, m_aktPDatum, TriggerDates::kYear);
    arrows(m_UpDownTag1, m_aktPDatum1, TriggerDates::kDay);
    arrows(m_UpDownMonat1, m_aktPDatum1, TriggerDates::kMonth);
    arrows(m_UpDownJahr1, m_aktPDatum1, TriggerDates::kYear);
    connect(m_aktuell, &QPushButton::clicked, this, [this] { aktuell_Action(m_aktPDatum); });
    connect(m_aktuell1, &QPushButton::clicked, this, [this] { aktuell_Action(m_aktPDatum1); });
}

void Ausloesungen::openDateFields()
{
    TriggerState& t = m1().trigger;
    if (t.aktP.isEmpty())
        t.aktP = RhythmChoice::dateText(m_ctx.clock.today());
    m_aktPDatum->setText(t.aktP);
    if (t.aktP1.isEmpty())
        t.aktP1 = t.aktP;
    m_aktPDatum1->setText(t.aktP1);
    // The degree fields' open steps: no start degree, "anzeigen" usable.
    t.offsGrad = -1.0;
    m_BtnOk->setEnabled(true);
    m_BtnOk->setVisible(true);
}

void Ausloesungen::aktuell_Action(QLineEdit* field)
{
    field->setText(RhythmChoice::dateText(m_ctx.clock.today()));
    applyIfDateValid();
}

void Ausloesungen::stepDate(QLineEdit* field, double days)
{
    const double hours = Module1::TimeStrToReal(m1().entry.Eing[EingField::UTZeit]);
    field->setText(TriggerDates::stepDate(field->text(), hours, days));
    field->repaint();
    DoAusl();
}
