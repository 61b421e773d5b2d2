// The date fields of the trigger dialog, their arrows and "aktuell": the
// fields are checked as typed and on leaving them (FieldChecker, messages in
// `err`), the arrows step the date by days, months of 30 days and years of
// 365.5 days and apply it at once.

#include "triggers/ui/Ausloesungen.h"

#include "engine/RhythmChoice.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/ui/FieldChecker.h"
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

QLineEdit* makeField(QWidget* parent, const char* name, const QString& hint, QRect place)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(hint);
    e->setGeometry(place);
    QFont f = e->font();
    f.setPixelSize(12);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    return e;
}

UpDownArrows* makeArrows(QWidget* parent, const char* name, QRect place)
{
    auto* a = new UpDownArrows(parent);
    a->setObjectName(QLatin1String(name));
    a->setGeometry(place);
    return a;
}

}

void Ausloesungen::buildDateControls()
{
    QWidget* c = m_central;
    const QString hint = QStringLiteral("00.00.0000");
    m_aktPDatum = makeField(c, "aktPDatum", hint, {92, 74, 90, 22});
    m_aktPDatum1 = makeField(c, "aktPDatum1", hint, {92, 73, 90, 22});
    QLabel* txt = makeLabel(c, QStringLiteral("zu Datum"), {95, 59, 66, 14});
    QLabel* txt1 = makeLabel(c, QStringLiteral("zu Datum"), {95, 59, 66, 14});
    m_aktuell = new QPushButton(QStringLiteral("aktuell"), c);
    m_aktuell->setObjectName(QStringLiteral("aktuell"));
    m_aktuell1 = new QPushButton(QStringLiteral("aktuell"), c);
    m_aktuell1->setObjectName(QStringLiteral("aktuell1"));
    for (QPushButton* b : {m_aktuell, m_aktuell1})
        b->setGeometry(192, 74, 74, 20);

    m_UpDownTag = makeArrows(c, "UpDownTag", {40, 73, 14, 22});
    m_UpDownMonat = makeArrows(c, "UpDownMonat", {57, 73, 14, 23});
    m_UpDownJahr = makeArrows(c, "UpDownJahr", {74, 73, 13, 23});
    m_UpDownTag1 = makeArrows(c, "UpDownTag1", {40, 73, 14, 22});
    m_UpDownMonat1 = makeArrows(c, "UpDownMonat1", {57, 73, 14, 23});
    m_UpDownJahr1 = makeArrows(c, "UpDownJahr1", {74, 73, 13, 23});
    const QString letters[] = {QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("J")};
    const int lefts[] = {43, 60, 78};
    for (int i = 0; i < 3; ++i) {
        m_page0 << makeLabel(c, letters[i], {lefts[i], 59, 8, 14});
        m_page1 << makeLabel(c, letters[i], {lefts[i], 59, 8, 14});
    }
    m_page0 << m_aktPDatum << txt << m_aktuell << m_UpDownTag << m_UpDownMonat << m_UpDownJahr;
    m_page1 << m_aktPDatum1 << txt1 << m_aktuell1 << m_UpDownTag1 << m_UpDownMonat1 << m_UpDownJahr1;

    // The start degree fields exist but are never shown or enabled.
    m_aktPGrad1 = makeField(c, "aktPGrad1", QStringLiteral("000.0"), {92, 119, 90, 22});
    m_aktPGrad = makeField(c, "aktPGrad", QStringLiteral("000.0"), {92, 159, 90, 22});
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
        t.aktP = RhythmChoice::dateText(today());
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
    field->setText(RhythmChoice::dateText(today()));
    applyIfDateValid();
}

void Ausloesungen::stepDate(QLineEdit* field, double days)
{
    const double hours = Module1::TimeStrToReal(m1().entry.Eing[EingField::UTZeit]);
    field->setText(TriggerDates::stepDate(field->text(), hours, days));
    field->repaint();
    DoAusl();
}
