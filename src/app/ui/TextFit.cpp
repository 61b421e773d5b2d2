/*
 * Measures the width a widget's single-line caption needs, so callers can widen widgets or header
 * sections whose text would be cut. Each widget kind is measured the way its style lays it out.
 * Wrapped or rich labels, buttons showing icons, empty captions and other widget kinds answer 0.
 * growColumnsToHeadings applies headingWidth to every visible section and only ever enlarges it.
 */
#include "app/ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QToolButton>

namespace {

// The caption as drawn: without the '&' that marks a shortcut ("&&" is one '&').
QString shownCaption(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' skips itself and keeps the next character, so "&&" yields one '&' and "&Datei"
        // yields "Datei"; a trailing '&' is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out.append(text.at(i));
    }
    return out;
}

int advance(const QWidget* w, const QString& text)
{
    return QFontMetrics(w->font()).horizontalAdvance(shownCaption(text));
}

}

namespace TextFit {

int neededWidth(const QWidget* w)
{
    if (!w)
        return 0;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // Wrapped or rich text has no single-line width to fit, so such labels answer 0.
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return 0;
        // Text, frame, margin and indent, as the label lays itself out.
        return label->sizeHint().width();
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(w))
        return box->text().isEmpty() ? 0 : box->sizeHint().width();
    if (const auto* radio = qobject_cast<const QRadioButton*>(w))
        return radio->text().isEmpty() ? 0 : radio->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty() || !button->icon().isNull())
            return 0;
        // The style draws the caption inside the button's contents rectangle.
        QStyleOptionButton opt;
        opt.initFrom(button);
        // Any fixed rectangle works, because only the difference between it and the contents
        // rectangle (the button's frame and padding) is used.
        opt.rect = QRect(0, 0, 200, 40);
        // The default, auto-default and flat features can change the style's frame, so they are
        // copied from the button.
        if (button->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        return advance(button, button->text()) + (opt.rect.width() - contents.width());
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        // A tool button that shows an icon beside its text is not measured. Text-only buttons, and
        // buttons with text and no icon, are measured.
        if (tool->toolButtonStyle() != Qt::ToolButtonTextOnly && !tool->icon().isNull())
            return 0;
        // The label is drawn inside the frame.
        const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        return advance(tool, tool->text()) + 2 * frame;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return 0;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        // A wide rectangle keeps the label from being clipped, so its right edge is where the
        // title really ends.
        opt.rect = QRect(0, 0, 2000, 200);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.lineWidth = 1;
        opt.textAlignment = group->alignment();
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        const QRect check
            = group->isCheckable()
            ? group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, group)
            : QRect();
        // The title's left margin on both sides.
        const int left = std::min(label.left(), check.isValid() ? check.left() : label.left());
        // Example: a label spanning 8..87 with no check box gives 87 + 1 + 8 = 96, the title plus
        // its left margin repeated on the right.
        return std::max(label.right(), check.isValid() ? check.right() : 0) + 1 + std::max(left, 0);
    }
    return 0;
}

int headingWidth(const QHeaderView* header, int logical)
{
    if (!header || !header->model())
        return 0;
    const QString text = header->model()->headerData(logical, header->orientation()).toString();
    if (text.isEmpty())
        return 0;
    QFont font = header->font();
    const QVariant fontRole = header->model()->headerData(logical, header->orientation(), Qt::FontRole);
    // A font supplied by the model overrides only the attributes it sets; resolve fills in the
    // rest from the header's font.
    if (fontRole.canConvert<QFont>())
        font = fontRole.value<QFont>().resolve(font);
    // A header that highlights the sections of the selection draws them bold.
    if (header->highlightSections())
        font.setBold(true);
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = logical;
    opt.orientation = header->orientation();
    opt.text = text;
    opt.textAlignment = header->defaultAlignment();
    opt.fontMetrics = QFontMetrics(font);
    // Room for the arrow is counted whenever the indicator is shown, whether or not this section
    // is the sorted one.
    if (header->isSortIndicatorShown())
        opt.sortIndicator = QStyleOptionHeader::SortDown;
    // The style's own measure: the text, the margins and the sort arrow's room.
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

void growColumnsToHeadings(QHeaderView* header)
{
    if (!header || !header->model())
        return;
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const int needed = headingWidth(header, logical);
        // Sections are only widened, never narrowed, so a wider width set by the user is kept.
        if (needed > header->sectionSize(logical))
            header->resizeSection(logical, needed);
    }
}

}
