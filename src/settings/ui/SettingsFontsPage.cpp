#include "settings/ui/SettingsFontsPage.h"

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

namespace {

// The "System" font of the design.
const QString kSystemFont = QStringLiteral("DejaVu Sans");
constexpr int kGlyphSize = 20;
constexpr int kTableSize = 20; // design points, used as pixels

QFont glyphFieldFont(const QString& family)
{
    QFont f(family);
    f.setPixelSize(kGlyphSize);
    return f;
}

QLabel* makeCaptionRow(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    SettingsLayout::setPixelSize(l, 11);
    l->setEnabled(false);
    l->setGeometry(left, top, width, 16);
    return l;
}

QLineEdit* makeGlyphField(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(glyphFieldFont(kSystemFont));
    SettingsLayout::whiteField(e);
    if (maxLength > 0)
        TypingLimit::apply(e, maxLength);
    return e;
}

QLabel* makeRightLabel(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(left, top, width, 20);
    return l;
}

}

SettingsFontsPage::SettingsFontsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Fonts"));
    const int left = 10;
    makeCaptionRow(this,
        QStringLiteral("Wid      Sti        Zwi      Kre       Löw     Jun      Waa      Sko      Sch      Ste       "
                       "Was     Fis"),
        left + 6, 14, 470);
    for (int i = 0; i < GlyphFont::kSigns; ++i) {
        // The Pisces field takes more than one letter.
        QLineEdit* e = makeGlyphField(this, QStringLiteral("EinTkz_%1").arg(i), i == 11 ? 0 : 1);
        e->setGeometry(left + i * 39, 32, 38, 28);
        m_EinTkz << e;
    }
    makeCaptionRow(
        this, QStringLiteral("Son   Mon  Mer  Ven   Mar   Jup   Sat   Ura   Nep   Plu   Mkn  sMKn"), left + 2, 72, 360);
    for (int i = 0; i < GlyphFont::kBodies; ++i) {
        QLineEdit* e = makeGlyphField(this, QStringLiteral("EinPlz_%1").arg(i), 1);
        e->setGeometry(left + i * 29, 90, 28, 28);
        m_EinPlz << e;
    }
    for (int i = 0; i < GlyphFont::kAspects; ++i) {
        QLineEdit* e = makeGlyphField(this, QStringLiteral("EinKon_%1").arg(i), 1);
        e->setGeometry(left + 12 * 29 + 12 + i * 29, 90, 28, 28);
        m_EinKon << e;
    }

    makeRightLabel(this, QStringLiteral("Schrift:"), left, 150, 60);
    m_SchriftMenu = new QComboBox(this);
    m_SchriftMenu->setObjectName(QStringLiteral("SchriftMenu"));
    m_SchriftMenu->setGeometry(left + 66, 150, 150, 22);
    makeRightLabel(this, QStringLiteral("Größe:"), left, 186, 60);
    m_GroesseMenue = new QToolButton(this);
    m_GroesseMenue->setObjectName(QStringLiteral("GroesseMenue"));
    m_GroesseMenue->setFocusPolicy(Qt::NoFocus);
    m_GroesseMenue->setPopupMode(QToolButton::InstantPopup);
    m_GroesseMenue->setGeometry(left + 66, 188, 48, 18);
    auto* sizes = new QMenu(m_GroesseMenue);
    for (const char* row : {"9", "10", "12", "14", "18", "24", "36"}) {
        const QString text = QString::fromLatin1(row);
        sizes->addAction(text, this, [this, text] { GroesseMenue_Action(text); });
    }
    m_GroesseMenue->setMenu(sizes);
    auto* note = new QLabel(QStringLiteral("(nur zum Azeigen)"), this);
    SettingsLayout::setPixelSize(note, 9);
    note->setGeometry(left + 120, 188, 100, 18);
    makeRightLabel(this, QStringLiteral("Reset:"), left, 222, 60);
    m_BtnPelvarin = new QPushButton(QStringLiteral("Pelvarin"), this);
    m_BtnPelvarin->setObjectName(QStringLiteral("BtnPelvarin"));
    m_BtnPelvarin->setGeometry(left + 66, 222, 92, 20);

    m_Zeichensatz = new QTextEdit(this);
    m_Zeichensatz->setObjectName(QStringLiteral("Zeichensatz"));
    m_Zeichensatz->setGeometry(left + 240, 140, 233, 188);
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
        m_fnr = int(families.size()) - 1;
        m_SchriftMenu->addItems(GlyphFont::fontRows(families));
        m_SchriftMenu->setCurrentIndex(0);
    }
    m_GroesseMenue->setText(QString::number(kTableSize));

    QList<QWidget*> order;
    for (QLineEdit* e : glyphFields())
        order << e;
    order << m_Zeichensatz << m_SchriftMenu << m_BtnPelvarin;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_SchriftMenu, &QComboBox::currentIndexChanged, this, &SettingsFontsPage::SchriftMenu_Change);
    connect(m_BtnPelvarin, &QPushButton::clicked, this, &SettingsFontsPage::BtnPelvarin_Action);
}

QList<QLineEdit*> SettingsFontsPage::glyphFields() const
{
    return m_EinTkz + m_EinPlz + m_EinKon;
}

void SettingsFontsPage::load(ChartState& state)
{
    const QString font = state.tables.AstroFont.value(1);
    SetFontTo(font);
    QFont tableFont = m_Zeichensatz->font();
    tableFont.setFamily(state.tables.AstroFont.value(1));
    m_Zeichensatz->setFont(tableFont);
    // Every opening shows the tables, so "Speichern" writes back what is shown.
    const QStringList texts = GlyphFont::fieldTexts(state.tables);
    const QList<QLineEdit*> fields = glyphFields();
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setText(texts.value(i));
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
    while (fonts.size() < 2)
        fonts.append(QString());
    fonts[1] = font;
    QFont tableFont = m_Zeichensatz->font();
    tableFont.setFamily(font);
    m_Zeichensatz->setFont(tableFont);
    FillinAstroSigns(font);
    return true;
}

void SettingsFontsPage::SetFontTo(const QString& font)
{
    QStringList rows;
    for (int i = 0; i < m_SchriftMenu->count(); ++i)
        rows << m_SchriftMenu->itemText(i);
    const int row = GlyphFont::rowOf(rows, font);
    if (row >= 0) {
        m_fontindex = row;
        const QSignalBlocker b(m_SchriftMenu);
        m_SchriftMenu->setCurrentIndex(row);
    }
    bool& changed = m1().windows.Flg_FontChanged;
    if (m_fontindex > 0)
        changed = ChgeFontTo(m_SchriftMenu->itemText(m_fontindex));
    else
        changed = true;
}

void SettingsFontsPage::FillinAstroSigns(const QString& font)
{
    if (!GlyphFont::isBuiltIn(font))
        return;
    const QStringList texts = GlyphFont::fieldTexts(m1().tables);
    const QList<QLineEdit*> fields = glyphFields();
    for (int i = 0; i < fields.size(); ++i) {
        fields.at(i)->setFont(glyphFieldFont(font));
        fields.at(i)->setText(texts.value(i));
    }
}

void SettingsFontsPage::BtnPelvarin_Action()
{
    m1().windows.Flg_FontChanged = ChgeFontTo(GlyphFont::builtIn());
    SetFontTo(GlyphFont::builtIn());
}

void SettingsFontsPage::SchriftMenu_Change()
{
    const int row = m_SchriftMenu->currentIndex();
    if (row < 0)
        return;
    m1().windows.Flg_FontChanged = ChgeFontTo(m_SchriftMenu->itemText(row));
    SettingsSave::redrawChart(m1());
}

void SettingsFontsPage::GroesseMenue_Action(const QString& row)
{
    m_GroesseMenue->setText(row);
    // Only the selected characters of the table change size.
    QTextCursor selection = m_Zeichensatz->textCursor();
    if (selection.hasSelection()) {
        QTextCharFormat format;
        format.setProperty(QTextFormat::FontPixelSize, row.toInt());
        selection.mergeCharFormat(format);
    }
    SettingsSave::redrawChart(m1());
}
