#include "settings/ui/SettingsOrbPage.h"

#include "core/ChartState.h"
#include "settings/OrbFields.h"
#include "settings/ui/SettingsLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The table inside the white rounded rectangle, in page points.
constexpr int kOrbBoxLeft = 70, kOrbBoxTop = 50, kOrbBoxWidth = 340, kOrbBoxHeight = 230;

QLabel* makeCaption(QWidget* parent, const QString& text, bool bold, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

}

SettingsOrbPage::SettingsOrbPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Orbis"));
    const auto& table = OrbFields::fields();
    for (int i = 0; i < OrbFields::kCount; ++i) {
        const OrbFields::Field& f = table[size_t(i)];
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(f.name));
        e->setPlaceholderText(QString::fromUtf8(f.placeholder));
        // Typing: one digit, a decimal mark and one or two digits (no input
        // mask: a mask would make the mark a fixed character).
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(OrbFields::typingPattern(f.decimals)), e));
        SettingsLayout::whiteField(e);
        m_fields << e;
    }
    m_fields[1]->setToolTip(QStringLiteral("7,5"));

    // Rows: the trigger points, then Sun, other bodies and mirror points with
    // radix (left) and transit (right).
    const int captionWidth = 100, fieldWidth = 44, rowHeight = 22;
    const int leftCaption = kOrbBoxLeft + 10, leftField = leftCaption + captionWidth + 4;
    const int rightCaption = leftField + fieldWidth + 14, rightField = rightCaption + captionWidth + 4;
    makeCaption(this, QString::fromUtf8(table[0].column), true, Qt::AlignLeft)
        ->setGeometry(leftCaption + 20, kOrbBoxTop + 12, 200, 20);
    makeCaption(this, QString::fromUtf8(table[0].caption), false, Qt::AlignRight)
        ->setGeometry(leftCaption, kOrbBoxTop + 40, captionWidth, rowHeight);
    m_fields[0]->setGeometry(leftField, kOrbBoxTop + 40, fieldWidth, rowHeight);

    makeCaption(this, QStringLiteral("Radix"), true, Qt::AlignLeft)
        ->setGeometry(leftCaption + 20, kOrbBoxTop + 86, 120, 20);
    makeCaption(this, QStringLiteral("Transit"), true, Qt::AlignLeft)
        ->setGeometry(rightCaption + 20, kOrbBoxTop + 86, 120, 20);
    for (int row = 0; row < 3; ++row) {
        const int top = kOrbBoxTop + 114 + row * 34;
        const int radix = 1 + row, transit = 4 + row;
        makeCaption(this, QString::fromUtf8(table[size_t(radix)].caption), false, Qt::AlignRight)
            ->setGeometry(leftCaption, top, captionWidth, rowHeight);
        m_fields[radix]->setGeometry(leftField, top, fieldWidth, rowHeight);
        makeCaption(this, QString::fromUtf8(table[size_t(transit)].caption), false, Qt::AlignRight)
            ->setGeometry(rightCaption, top, captionWidth, rowHeight);
        m_fields[transit]->setGeometry(rightField, top, fieldWidth, rowHeight);
    }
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
    SettingsLayout::paintBox(this, QRect(kOrbBoxLeft, kOrbBoxTop, kOrbBoxWidth, kOrbBoxHeight));
}
