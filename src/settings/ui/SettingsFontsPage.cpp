/*
 * Lays out the glyph-font page and keeps three things in step: the row chosen in the font popup,
 * element 1 of the AstroFont list together with Flg_FontChanged, and the font of the character
 * table and the glyph fields. Font changes go through ChgeFontTo, which writes the setting and
 * refreshes the view; SetFontTo first selects the popup row with its signal blocked, so that no
 * redraw runs. The glyph fields are read and written in the one order that glyphFields() gives
 * (signs, then bodies, then aspects), which load() and store() share with GlyphFont's field texts.
 */
#include "settings/ui/SettingsFontsPage.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "settings/GlyphFont.h"
#include "settings/SettingsSave.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/TypingLimit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace FormAnchor;

namespace {

// The "System" font of the design.
const QString kSystemFont = QStringLiteral("DejaVu Sans");
// Pixel size of the glyph fields' font, used by glyphFieldFont both for the system font and for
// the glyph font.
constexpr int kGlyphSize = 20;
constexpr int kTableSize = 20; // design points, used as pixels

QFont glyphFieldFont(const QString& family)
{
    QFont f(family);
    f.setPixelSize(kGlyphSize);
    return f;
}

}

SettingsFontsPage::SettingsFontsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Fonts"));
    const int left = 26;
    DesignForm* form = SettingsLayout::pageForm(this);
    // A glyph field: one letter (the Pisces field takes more), centred.
    const auto glyphField = [this, form](const QString& name, const QRect& design, int maxLength) {
        // The form takes the name as Latin-1 bytes; n outlives the add call that reads
        // constData().
        const QByteArray n = name.toLatin1();
        auto* e = form->add<QLineEdit>({n.constData(), FormKind::LineEdit, QString(), design});
        e->setAlignment(Qt::AlignCenter);
        e->setFont(glyphFieldFont(kSystemFont));
        SettingsLayout::whiteField(e);
        // A maxLength of 0 leaves typing unlimited; only the twelfth sign field (i == 11) is given
        // 0.
        if (maxLength > 0)
            TypingLimit::apply(e, maxLength);
        return e;
    };
    form->add({"Label1", FormKind::Label,
        QStringLiteral("Wid      Sti        Zwi      Kre       Löw     Jun      Waa      Sko      Sch      Ste       "
                       "Was     Fis"),
        {left + 6, 48, 470, 16}, Left | Top, 11});
    // Sign fields step 39 points and are 38 wide, so field 11 starts at 26 + 429 = 455.
    for (int i = 0; i < GlyphFont::kSigns; ++i)
        m_EinTkz << glyphField(QStringLiteral("EinTkz_%1").arg(i), {left + i * 39, 66, 38, 28}, i == 11 ? 0 : 1);
    form->add({"Label2", FormKind::Label,
        QStringLiteral("Son   Mon  Mer  Ven   Mar   Jup   Sat   Ura   Nep   Plu   Mkn  sMKn"), {left + 2, 106, 360, 16},
        Left | Top, 11});
    for (int i = 0; i < GlyphFont::kBodies; ++i)
        m_EinPlz << glyphField(QStringLiteral("EinPlz_%1").arg(i), {left + i * 29, 124, 28, 28}, 1);
    // Aspect fields start after twelve 29-point body columns and a 12-point gap: 26 + 348 + 12 =
    // 386, so aspect 1 sits at 415.
    for (int i = 0; i < GlyphFont::kAspects; ++i)
        m_EinKon << glyphField(QStringLiteral("EinKon_%1").arg(i), {left + 12 * 29 + 12 + i * 29, 124, 28, 28}, 1);
    for (const char* name : {"Label1", "Label2"})
        form->get<QLabel>(QString::fromLatin1(name))->setEnabled(false);

    form->add({
        {"Label5", FormKind::Label, QStringLiteral("Schrift:"), {left, 184, 60, 20}},
        {"SchriftMenu", FormKind::ComboBox, QString(), {left + 66, 184, 150, 22}},
        {"Label4", FormKind::Label, QStringLiteral("Größe:"), {left, 220, 60, 20}},
        {"GroesseMenue", FormKind::ToolButton, QString(), {left + 66, 222, 48, 18}},
        {"Label45", FormKind::Label, QStringLiteral("(nur zum Azeigen)"), {left + 120, 222, 100, 18}, Left | Top, 9},
        {"Label60", FormKind::Label, QStringLiteral("Reset:"), {left, 256, 60, 20}},
        {"BtnPelvarin", FormKind::Button, QStringLiteral("Pelvarin"), {left + 66, 256, 92, 20}},
        {"Zeichensatz", FormKind::TextEdit, QString(), {left + 240, 174, 233, 188}},
    });
    for (const char* name : {"Label5", "Label4", "Label60"})
        form->get<QLabel>(QString::fromLatin1(name))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_SchriftMenu = form->get<QComboBox>(u"SchriftMenu");
    m_GroesseMenue = form->get<QToolButton>(u"GroesseMenue");
    m_GroesseMenue->setFocusPolicy(Qt::NoFocus);
    m_GroesseMenue->setPopupMode(QToolButton::InstantPopup);
    auto* sizes = new QMenu(m_GroesseMenue);
    // Each menu row captures its own text, which GroesseMenue_Action shows on the button and
    // applies to the table's selection.
    for (const char* row : {"9", "10", "12", "14", "18", "24", "36"}) {
        const QString text = QString::fromLatin1(row);
        sizes->addAction(text, this, [this, text] { GroesseMenue_Action(text); });
    }
    m_GroesseMenue->setMenu(sizes);
    m_BtnPelvarin = form->get<QPushButton>(u"BtnPelvarin");

    m_Zeichensatz = form->get<QTextEdit>(u"Zeichensatz");
    m_Zeichensatz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Zeichensatz->setAcceptRichText(false);
    SettingsLayout::whiteField(m_Zeichensatz);
    QFont tableFont(kSystemFont);
    tableFont.setPixelSize(kTableSize);
    m_Zeichensatz->setFont(tableFont);
    m_Zeichensatz->setPlainText(GlyphFont::characterTable());
    m_Zeichensatz->moveCursor(QTextCursor::Start);

    // Fonts popup: the built-in font first, then the installed families; the
    // rows go in with signals blocked (SchriftMenu_Open).
    {
        const QSignalBlocker b(m_SchriftMenu);
        const QStringList families = QFontDatabase::families();
        // m_fnr is the index of the last installed family, and -1 when no family is found.
        m_fnr = int(families.size()) - 1;
        // fontRows puts the built-in font before the families, so row 0 is the built-in font, and
        // that is the row m_fontindex 0 refers to.
        m_SchriftMenu->addItems(GlyphFont::fontRows(families));
        m_SchriftMenu->setCurrentIndex(0);
    }
    // The size button starts at the table's own pixel size, 20.
    m_GroesseMenue->setText(QString::number(kTableSize));
    form->relayout();

    QList<QWidget*> order;
    for (QLineEdit* e : glyphFields())
        order << e;
    order << m_Zeichensatz << m_SchriftMenu << m_BtnPelvarin;
    // Tab order: the glyph fields left to right, then the table, the font popup and the reset
    // button; the size button takes no focus.
    DesignForm::tabOrder(std::span<QWidget* const>(order.constData(), size_t(order.size())));

    // Connected only after filling, so selecting row 0 above ran no handler.
    connect(m_SchriftMenu, &QComboBox::currentIndexChanged, this, &SettingsFontsPage::SchriftMenu_Change);
    connect(m_BtnPelvarin, &QPushButton::clicked, this, &SettingsFontsPage::BtnPelvarin_Action);
}

QList<QLineEdit*> SettingsFontsPage::glyphFields() const
{
    // The index of a field in this list is its index into GlyphFont::fieldTexts and
    // storeFieldTexts.
    return m_EinTkz + m_EinPlz + m_EinKon;
}

void SettingsFontsPage::load(ChartState& state)
{
    // value(1) is an empty string when AstroFont has fewer than two elements.
    const QString font = state.tables.AstroFont.value(1);
    SetFontTo(font);
    QFont tableFont = m_Zeichensatz->font();
    // SetFontTo sets the table font only through ChgeFontTo, which it skips when the selected row
    // is 0; this line makes the table show the stored family in every case.
    tableFont.setFamily(state.tables.AstroFont.value(1));
    m_Zeichensatz->setFont(tableFont);
    // Every opening shows the tables, so "Speichern" writes back what is shown.
    const QStringList texts = GlyphFont::fieldTexts(state.tables);
    const QList<QLineEdit*> fields = glyphFields();
    // texts.value(i) leaves a field empty when the tables give fewer texts than there are fields.
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setText(texts.value(i));
    // Only for the built-in font does this switch the fields to that font and refill them with the
    // same texts.
    FillinAstroSigns(state.tables.AstroFont.value(1));
}

void SettingsFontsPage::store(ChartState& state)
{
    QStringList texts;
    for (const QLineEdit* e : glyphFields())
        texts << e->text();
    GlyphFont::storeFieldTexts(texts, state.tables);
}

bool SettingsFontsPage::ChgeFontTo(const QString& font)
{
    QStringList& fonts = m1().tables.AstroFont;
    // Pads AstroFont so that index 1 exists: an empty list gets two empty strings before element 1
    // is set.
    while (fonts.size() < 2)
        fonts.append(QString());
    fonts[1] = font;
    QFont tableFont = m_Zeichensatz->font();
    tableFont.setFamily(font);
    m_Zeichensatz->setFont(tableFont);
    FillinAstroSigns(font);
    // Always true; the callers store the result in Flg_FontChanged.
    return true;
}

void SettingsFontsPage::SetFontTo(const QString& font)
{
    QStringList rows;
    for (int i = 0; i < m_SchriftMenu->count(); ++i)
        rows << m_SchriftMenu->itemText(i);
    // rowOf gives -1 when no row matches; then the popup and m_fontindex keep their earlier
    // choice, and the block below applies that earlier row.
    const int row = GlyphFont::rowOf(rows, font);
    if (row >= 0) {
        m_fontindex = row;
        // The blocker keeps SchriftMenu_Change, and the chart redraw it runs, from firing.
        const QSignalBlocker b(m_SchriftMenu);
        m_SchriftMenu->setCurrentIndex(row);
    }
    bool& changed = m1().windows.Flg_FontChanged;
    // Row 0 does not write AstroFont; any other row writes the row's own text, so a font passed as
    // "arial" is stored with the row's letter case, for example "Arial".
    if (m_fontindex > 0)
        changed = ChgeFontTo(m_SchriftMenu->itemText(m_fontindex));
    else
        changed = true;
}

void SettingsFontsPage::FillinAstroSigns(const QString& font)
{
    if (!GlyphFont::isBuiltIn(font))
        return;
    // The texts come from the stored tables, not from the fields, so letters typed but not yet
    // saved are replaced.
    const QStringList texts = GlyphFont::fieldTexts(m1().tables);
    const QList<QLineEdit*> fields = glyphFields();
    for (int i = 0; i < fields.size(); ++i) {
        fields.at(i)->setFont(glyphFieldFont(font));
        fields.at(i)->setText(texts.value(i));
    }
}

void SettingsFontsPage::BtnPelvarin_Action()
{
    // ChgeFontTo writes the built-in font even though its row is 0, which SetFontTo alone would
    // skip; SetFontTo then selects that row without a redraw.
    m1().windows.Flg_FontChanged = ChgeFontTo(GlyphFont::builtIn());
    SetFontTo(GlyphFont::builtIn());
}

void SettingsFontsPage::SchriftMenu_Change()
{
    const int row = m_SchriftMenu->currentIndex();
    if (row < 0)
        return;
    // Unlike SetFontTo, a user's choice of row 0 also goes through ChgeFontTo and so writes
    // AstroFont.
    m1().windows.Flg_FontChanged = ChgeFontTo(m_SchriftMenu->itemText(row));
    SettingsSave::redrawChart(m1());
}

void SettingsFontsPage::GroesseMenue_Action(const QString& row)
{
    m_GroesseMenue->setText(row);
    // Only the selected characters of the table change size.
    QTextCursor selection = m_Zeichensatz->textCursor();
    // Without a selection only the button text changes; the chart page is redrawn either way.
    if (selection.hasSelection()) {
        QTextCharFormat format;
        // The row text becomes the pixel size (row "14" gives 14 pixels), merged in so that the
        // selection keeps its family.
        format.setProperty(QTextFormat::FontPixelSize, row.toInt());
        selection.mergeCharFormat(format);
    }
    SettingsSave::redrawChart(m1());
}
