#include "settings/ui/SettingsOrbPage.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "settings/OrbFields.h"
#include "settings/ui/SettingsLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using namespace FormAnchor;

namespace {

// The table inside the white rounded rectangle, in window points.
constexpr QRect kOrbBox {86, 84, 340, 230};

}

SettingsOrbPage::SettingsOrbPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Orbis"));
    // Rows: the trigger points, then Sun, other bodies and mirror points with
    // radix (left) and transit (right). Captions right-aligned before their
    // fields, column headings bold.
    const int captionWidth = 100, fieldWidth = 44, rowHeight = 22;
    const int leftCaption = kOrbBox.left() + 10, leftField = leftCaption + captionWidth + 4;
    const int rightCaption = leftField + fieldWidth + 14, rightField = rightCaption + captionWidth + 4;
    const auto rowTop = [](int i) { return i == 0 ? kOrbBox.top() + 40 : kOrbBox.top() + 114 + (i - 1) % 3 * 34; };
    const auto& table = OrbFields::fields();
    DesignForm* form = SettingsLayout::pageForm(this);
    for (int i = 0; i < OrbFields::kCount; ++i) {
        const OrbFields::Field& f = table[size_t(i)];
        auto* e = form->add<QLineEdit>({f.name, FormKind::LineEdit, QString::fromUtf8(f.placeholder),
            {i < 4 ? leftField : rightField, rowTop(i), fieldWidth, rowHeight}});
        // Typing: one digit, a decimal mark and one or two digits (no input
        // mask: a mask would make the mark a fixed character).
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(OrbFields::typingPattern(f.decimals)), e));
        SettingsLayout::whiteField(e);
        m_fields << e;
    }
    m_fields[1]->setToolTip(QStringLiteral("7,5"));

    for (int i = 0; i < OrbFields::kCount; ++i) {
        form->add<QLabel>({nullptr, FormKind::Label, QString::fromUtf8(table[size_t(i)].caption),
                              {i < 4 ? leftCaption : rightCaption, rowTop(i), captionWidth, rowHeight}})
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const int top = kOrbBox.top();
    form->add({
        {nullptr, FormKind::Label, QString::fromUtf8(table[0].column), {leftCaption + 20, top + 12, 200, 20},
            Left | Top, 0, true},
        {nullptr, FormKind::Label, QStringLiteral("Radix"), {leftCaption + 20, top + 86, 120, 20}, Left | Top, 0, true},
        {nullptr, FormKind::Label, QStringLiteral("Transit"), {rightCaption + 20, top + 86, 120, 20}, Left | Top, 0,
            true},
    });
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
    }
    form->relayout();
    // Row by row, left before right.
    const int order[] = {0, 1, 4, 2, 5, 3, 6};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(m_fields[order[i - 1]], m_fields[order[i]]);
}

void SettingsOrbPage::load(const QVector<double>& orbis)
{
    for (int i = 0; i < OrbFields::kCount; ++i)
        m_fields[i]->setText(OrbFields::text(orbis.value(i)));
}

void SettingsOrbPage::store(ChartState& state)
{
    QStringList texts;
    for (const QLineEdit* e : std::as_const(m_fields))
        texts << e->text();
    state.tables.orbis = OrbFields::read(texts);
}

void SettingsOrbPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    SettingsLayout::paintBox(this, SettingsLayout::onPage(kOrbBox));
}
