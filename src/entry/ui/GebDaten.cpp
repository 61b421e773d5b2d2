#include "entry/ui/GebDaten.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "entry/BirthAcceptance.h"
#include "entry/EntryControls.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int kDesignWidth = 390;
constexpr int kDesignHeight = 498;
const QString kWindowKey = QStringLiteral("Geb.Dateneingabe");

enum Anchor { L = 1, T = 2, R = 4, B = 8 };

struct Placement {
    int left, top, width, height, anchors;
};

QColor fromRgb(Rgb rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

QLabel* makeLabel(QWidget* parent, const QString& text, int pointSize = 12)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPixelSize(pointSize);
    l->setFont(f);
    return l;
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& hint = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(hint);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    return e;
}

QFrame* makeSeparator(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QToolButton* makeToggle(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    return b;
}

// Takes the drags and drops of files on a field, so a dropped file changes
// nothing (the fields would otherwise insert its path).
class FileDropSink : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() && drop->mimeData()->hasUrls()) {
                drop->acceptProposedAction();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

QComboBox* makePopup(QWidget* parent, const char* name, const QString& tip = QString())
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    QFont f = c->font();
    f.setPixelSize(11);
    c->setFont(f);
    return c;
}

}

GebDaten::GebDaten(AppContext& ctx)
    : AppWindow(WindowSlot::GebDaten, kWindowKey)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("GebDaten"));
    setWindowTitle(QStringLiteral("{AppName}: Dateneingabe"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Without a stored position the window opens in the middle of the main screen.
    setCentredWhenNew(true);
    showMenuBar(Menueleiste1());
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    setMinimumSize(64, 64);
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    buildControls();
    fillPopups();
    connectHandlers();
    setAcceptDrops(true);
    auto* dropSink = new FileDropSink(this);
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(dropSink);
    Event_Open();
}

GebDaten::~GebDaten() = default;

void GebDaten::buildControls()
{
    QWidget* c = m_central;
    m_Label10 = new QLabel(QStringLiteral("Dateneingabe zur Horoskopberechnung"), c);
    QFont bold = m_Label10->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    m_Label10->setFont(bold);
    m_BtnClear = new QPushButton(QStringLiteral("Leeren"), c);
    m_BtnClear->setToolTip(QStringLiteral("Löscht alle EingabeFelder"));
    m_Separator2 = makeSeparator(c);
    m_PopupArt = makePopup(c, "PopupArt");
    m_PopupEph = makePopup(c, "PopupEph", QStringLiteral("Auswahl der Ephemeride"));
    m_Vorname = makeField(c, "Vorname");
    m_Nachname = makeField(c, "Nachname");
    m_popTyp = makePopup(c, "popTyp");
    m_GebDatum = makeField(c, "GebDatum", QStringLiteral("20.05.2018"));
    m_Btn_BC = makeToggle(c, "Btn_BC", QStringLiteral("v.C"), QStringLiteral("für Berechnungen vor Chr. Geb."));
    m_BBjul = makeToggle(
        c, "BBjul", QStringLiteral("jul"), QStringLiteral("interpretiert das Datum als julianisches Datum"));
    m_GebZeit = makeField(c, "GebZeit", QStringLiteral("00:00:00"));
    m_GebZeit->setToolTip(QStringLiteral("Geburtszeit am Geburtsort"));
    m_GebLand = makeField(c, "GebLand", QStringLiteral("DE"));
    m_GebLand->setToolTip(QStringLiteral("Die ISO2-Kennung des Landes; z.B. DE, AT, CH etc."));
    m_GebLand->setText(QStringLiteral("DE"));
    m_PopupLand = makePopup(c, "PopupLand", QStringLiteral("Länderauswahl"));
    m_GebOrt = makeField(c, "GebOrt");
    m_BtnOrtSuche = new QPushButton(QStringLiteral("Ort suchen"), c);
    m_BtnOrtSuche->setObjectName(QStringLiteral("BtnOrtSuche"));
    m_BtnOrtSuche->setToolTip(QStringLiteral(
        "Suchen Sie den benötigten Ort aus der Liste aus.\nIst der Ort nicht in der Liste, suchen Sie ihn in einem "
        "Atlas oder einem Kartenprogramm und tragen Sie Breite und Länge in ihre Felder ein."));
    m_GeoLaenge = makeField(c, "GeoLaenge", QStringLiteral("000.00.00 O"));
    m_GeoBreite = makeField(c, "GeoBreite", QStringLiteral("00.00.00. N"));
    m_GebZeitZone = makeField(c, "GebZeitZone", QStringLiteral("zB. CET -1"));
    m_GebZeitZone->setToolTip(QStringLiteral("Anzeige der Zeitzone mit dem Std-Wert, der von der GebZeit abgezogen "
                                             "werden muß, um auf UT zu kommen"));
    m_BtnZZSuche = new QPushButton(QStringLiteral("?"), c);
    m_BtnZZSuche->setObjectName(QStringLiteral("BtnZZSuche"));
    m_BtnZZSuche->setToolTip(QStringLiteral("Wählen Sie die Zeitzone aus der Zeitzonenliste aus."));
    // The places and zone windows come from their own library; until it is
    // installed their buttons stay disabled.
    m_BtnOrtSuche->setEnabled(m_windows.isRegistered(WindowSlot::OrteFenster));
    m_BtnZZSuche->setEnabled(m_windows.isRegistered(WindowSlot::ZZFenster));
    m_Label11 = makeLabel(c, QStringLiteral("SZStd*"));
    m_Label11->setToolTip(QStringLiteral("wird seit Version 2.1 nicht mehr benötigt. Alte Einträge mit angegebenem "
                                         "SZStd sollten Ort neu suchen."));
    m_Label11->setEnabled(false);
    m_Label11->hide();
    m_GebSomZeit = makeField(c, "GebSomZeit");
    m_GebSomZeit->setToolTip(
        QStringLiteral("Anzeige der SommerzeitStunden, die von der GebZeit abgezogen werden muß, um auf UT zu kommen"));
    m_GebSomZeit->hide();
    m_GebTZN = makeField(c, "GebTZN", QStringLiteral("Europe/Berlin"));
    m_GebTZN->setToolTip(QStringLiteral("Anzeige des TimeZoneNamens zur automatischen Zeitermittlung"));
    m_GebTZN->hide();
    m_popQuelle = makePopup(c, "popQuelle", QStringLiteral("Woher stammen die Daten?"));
    m_UT_Zeit = makeField(c, "UT_Zeit");
    m_UT_Zeit->setEnabled(false);
    m_BtnCalcUT = new QPushButton(QStringLiteral("UT berechn."), c);
    m_BtnCalcUT->setEnabled(false);
    m_BtnCalcUT->hide();
    m_UT_Date = makeField(c, "UT_Date");
    m_UT_Date->setEnabled(false);
    m_UT_Date->setReadOnly(true);
    m_err = new QLabel(c);
    m_err->setObjectName(QStringLiteral("err"));
    QFont errFont = m_err->font();
    errFont.setPixelSize(11);
    m_err->setFont(errFont);
    m_err->setStyleSheet(QStringLiteral("color: #FF7F00;"));
    m_Separator1 = makeSeparator(c);
    m_BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), c);
    m_BtnOk = new QPushButton(QStringLiteral("Berechnen"), c);
    m_BtnOk->setDefault(true);
    m_BtnOk->setEnabled(false);
    m_Separator3 = makeSeparator(c);

    for (QLineEdit* e : {m_Vorname, m_Nachname, m_GebDatum, m_GebZeit, m_GebOrt, m_GeoLaenge, m_GeoBreite,
             m_GebZeitZone, m_GebSomZeit, m_GebTZN, m_UT_Zeit}) {
        QFont f = e->font();
        f.setPixelSize(12);
        e->setFont(f);
    }
    QFont small = m_UT_Date->font();
    small.setPixelSize(10);
    m_UT_Date->setFont(small);
    paintWindowColour(m_central);

    // Labels beside the fields.
    struct Side {
        const char* text;
        int left, top;
    };
    static const Side sides[] = {{"Art ", 12, 48}, {"VName ", 11, 73}, {"NName ", 11, 97}, {"Typ ", 12, 121},
        {"Datum ", 11, 146}, {"Zeit ", 11, 172}, {"Land ", 10, 197}, {"Ort ", 11, 231}, {"Länge ", 10, 257},
        {"Breite ", 11, 284}, {"ZonenZ", 10, 308}, {"Quelle ", 9, 358}};
    for (const Side& s : sides)
        makeLabel(c, QString::fromUtf8(s.text))->setGeometry(s.left, s.top, 65, 20);
    QLabel* ut = makeLabel(c, QStringLiteral("UT "));
    ut->setGeometry(11, 385, 65, 20);
    ut->setEnabled(false);
    QLabel* utDate = makeLabel(c, QStringLiteral("UT-Date"), 10);
    utDate->setGeometry(11, 411, 65, 14);
    utDate->setEnabled(false);
    auto* arrow = new QLabel(QStringLiteral("→"), c);
    arrow->setGeometry(248, 232, 20, 20);
    m_Label11->setGeometry(11, 334, 65, 20);

    // Tab order of the design.
    QWidget* order[] = {m_BtnClear, m_PopupArt, m_PopupEph, m_Vorname, m_Nachname, m_popTyp, m_GebDatum, m_Btn_BC,
        m_BBjul, m_GebZeit, m_GebLand, m_PopupLand, m_GebOrt, m_BtnOrtSuche, m_GeoLaenge, m_GeoBreite, m_GebZeitZone,
        m_BtnZZSuche, m_popQuelle, m_BtnAbbrechen, m_BtnOk};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_UT_Zeit->setFocusPolicy(Qt::NoFocus);
    m_UT_Date->setFocusPolicy(Qt::NoFocus);
    placeControls();
}

void GebDaten::placeControls()
{
    struct Item {
        QWidget* w;
        Placement p;
    };
    const Item items[] = {{m_Label10, {22, 8, 258, 20, L | T}}, {m_BtnClear, {308, 10, 56, 20, T | R}},
        {m_Separator2, {20, 33, 350, 5, L | T | R}}, {m_PopupArt, {85, 47, 106, 21, L | T}},
        {m_PopupEph, {252, 48, 92, 21, T | R}}, {m_Vorname, {85, 72, 140, 22, L | T}},
        {m_Nachname, {85, 96, 140, 22, L | T}}, {m_popTyp, {85, 122, 106, 20, L | T}},
        {m_GebDatum, {85, 145, 106, 22, L | T}}, {m_Btn_BC, {289, 147, 25, 20, T | R}},
        {m_BBjul, {319, 147, 25, 20, T | R}}, {m_GebZeit, {85, 170, 106, 22, L | T}},
        {m_GebLand, {85, 195, 30, 22, L | T}}, {m_PopupLand, {254, 197, 95, 21, T | R}},
        {m_GebOrt, {85, 230, 140, 22, L | T}}, {m_BtnOrtSuche, {271, 231, 74, 20, T | R}},
        {m_GeoLaenge, {85, 256, 106, 22, L | T}}, {m_GeoBreite, {85, 282, 106, 22, L | T}},
        {m_GebZeitZone, {85, 307, 106, 22, L | T}}, {m_BtnZZSuche, {319, 308, 26, 20, T | R}},
        {m_GebSomZeit, {85, 333, 30, 22, L | T}}, {m_GebTZN, {119, 333, 106, 22, L | T}},
        {m_popQuelle, {85, 358, 107, 22, L | T}}, {m_UT_Zeit, {85, 384, 140, 22, L | T}},
        {m_BtnCalcUT, {254, 384, 92, 20, L | T | R}}, {m_UT_Date, {85, 410, 140, 15, L | T}},
        {m_err, {20, 434, 343, 16, L | T | R}}, {m_Separator1, {20, 457, 350, 3, L | R | B}},
        {m_BtnAbbrechen, {187, 465, 85, 22, L | R | B}}, {m_BtnOk, {284, 465, 84, 22, L | R | B}},
        {m_Separator3, {39, 219, 311, 12, L | T}}};
    const int dw = m_central->width() - kDesignWidth;
    const int dh = m_central->height() - kDesignHeight;
    for (const Item& it : items) {
        int x = it.p.left;
        int y = it.p.top;
        int w = it.p.width;
        if ((it.p.anchors & R) && (it.p.anchors & L))
            w += dw;
        else if (it.p.anchors & R)
            x += dw;
        if (it.p.anchors & B)
            y += dh;
        it.w->setGeometry(x, y, std::max(w, 1), it.p.height);
    }
}

void GebDaten::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void GebDaten::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void GebDaten::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
}

void GebDaten::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    placeControls();
}

void GebDaten::fillPopups()
{
    const ChartState& s = m1();
    {
        const QSignalBlocker b1(m_popTyp), b2(m_popQuelle), b3(m_PopupEph), b4(m_PopupArt);
        const QString& art = s.entry.Eing[EingField::Art];
        m_popTyp->addItems(s.tables.ArtStr);
        m_popTyp->setCurrentIndex(EntryControls::typRow(art));
        m_popQuelle->addItems(s.tables.QuellStr);
        m_popQuelle->setCurrentIndex(EntryControls::quelleRow(art));
        m_PopupEph->addItems(s.tables.ephName);
        m_PopupEph->setCurrentIndex(s.tables.ephIndex);
        m_PopupArt->addItems(EntryControls::chartKindRows(s.entry.Eing[EingField::HTitel]));
    }
    m1().entry.Src_Art = QString::number(m_popTyp->currentIndex());
    m1().entry.Src_Qu = QString::number(m_popQuelle->currentIndex());
    m_newephIndex = m1().tables.ephIndex;
    {
        const QSignalBlocker b(m_PopupArt);
        m_PopupArt->setCurrentIndex(Module1::GetHorArt(m1().entry.Eing[EingField::HTitel]));
    }
    m_Btn_BC->setChecked(Module1::Flg_Pos(s.entry.HFlags, 1));
    m_BBjul->setChecked(s.entry.Flg_Jul);
    m_GebSomZeit->setEnabled(false);
}

void GebDaten::Event_Open()
{
    // Placeholders, stored position, registry slot and the check mark of
    // "Neues Horoskop" are the window base's.
    ChartState& s = m1();
    if (s.windows.isOpen(WindowSlot::Horoskop)) {
        m_windows.close(WindowSlot::GSPInfo);
        m_windows.close(WindowSlot::GSPInfo2);
    }
    s.windows.Flg_GebEingabe = true;
    if (s.windows.isOpen(WindowSlot::Horoskop))
        AcClock::instance().StopAcUhr();
    m_UTZeitKorr = 0.0;
    s.mode.Flg_Trans = false;
    s.windows.ErrFlg = false;

    EingRecord& e = s.entry.Eing;
    if (e[EingField::UTZeit].size() > 0)
        setText(m_UT_Zeit, e[EingField::UTZeit]);
    if (e[EingField::UTDatum].size() > 0)
        setText(m_UT_Date, e[EingField::UTDatum]);
    if (!m_GebLand->text().isEmpty())
        SetLand(m_GebLand->text());
    if (e[EingField::GebDatum].isEmpty())
        return;

    if (e[EingField::HTitel].isEmpty()
        || e[EingField::HTitel].compare(QLatin1String("AC-Uhr"), Qt::CaseInsensitive) == 0)
        e[EingField::HTitel] = QStringLiteral("Radix");
    setText(m_Vorname, e[EingField::VorName]);
    setText(m_Nachname, e[EingField::NachName]);
    bool flgJul = s.entry.Flg_Jul;
    setText(m_GebDatum, EntryControls::openDate(e[EingField::GebDatum], flgJul));
    s.entry.Flg_Jul = flgJul;
    if (m_GebDatum->text().contains(u'-'))
        m_Btn_BC->setChecked(true);
    setText(m_GebZeit, e[EingField::GebZeit]);
    setText(m_GebOrt, e[EingField::OrtName]);
    setText(m_GeoBreite, e[EingField::OrtBreite]);
    setText(m_GeoLaenge, e[EingField::OrtLaenge]);
    setText(m_GebLand, e[EingField::Land].left(2));
    SetLand(m_GebLand->text());
    setText(m_GebSomZeit, e[EingField::SZ]);
    setText(m_GebZeitZone, e[EingField::ZZ]);
    if (!s.mode.aafNote.isEmpty()) {
        m_err->setText(s.mode.aafNote);
        s.mode.aafNote.clear();
    }
    if (s.mode.flg_AAF_Read) {
        // The comment of the record read goes to the chart window's comment command.
        if (QWidget* chart = m_windows.find(WindowSlot::Horoskop))
            MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chart);
    }
    Module1::HFlags_Decode(s.entry.HFlags);
    const QString& art = e[EingField::Art];
    if (!art.isEmpty()) {
        s.entry.Src_Art = art.left(1);
        s.entry.Src_Qu = art.right(1);
    }
    if (e[EingField::ZoneName].isEmpty())
        e[EingField::ZoneName] = s.tables.Acuhr.value(6);
    setText(m_GebTZN, e[EingField::ZoneName]);
}

void GebDaten::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Position, slot and chartEvents().windowClosed: the chart window releases
    // "Neu" and sets the focus of "Kom" from Flg_Komment.
    AppWindow::closeEvent(event);
}

void GebDaten::Event_Close()
{
    ChartState& s = m1();
    s.windows.Flg_GebEingabe = false;
    if (!s.windows.isOpen(WindowSlot::Horoskop))
        return;
    if (!s.entry.Eing[EingField::Kommentar].isEmpty())
        s.mode.Flg_Komment = true;
    m_windows.close(WindowSlot::Kommentar);
}

bool GebDaten::menuAction(const QString& itemName)
{
    Q_UNUSED(itemName);
    return false;
}

void GebDaten::enableMenuItems()
{
    AblageMenuEnable();
    if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasShowHoroskop")))
        a->setEnabled(false);
}

EntryForm GebDaten::form() const
{
    EntryForm f;
    f.vorname = m_Vorname->text();
    f.nachname = m_Nachname->text();
    f.datum = m_GebDatum->text();
    f.zeit = m_GebZeit->text();
    f.ort = m_GebOrt->text();
    f.breite = m_GeoBreite->text();
    f.laenge = m_GeoLaenge->text();
    f.land = m_GebLand->text();
    f.zone = m_GebZeitZone->text();
    f.sommer = m_GebSomZeit->text();
    f.tzName = m_GebTZN->text();
    f.chartKindRow = m_PopupArt->currentText();
    f.ephChoice = m_newephIndex;
    f.julian = m1().entry.Flg_Jul || m_BBjul->isChecked();
    f.cleared = m_Flg_Clear;
    return f;
}

bool GebDaten::BtnOk_Action()
{
    using BirthAcceptance::Field;
    const EntryForm f = form();
    const BirthAcceptance::Check c = BirthAcceptance::check(f, Java::ephemerisFiles(), m1().mode.flg_Aeq);
    if (!c.ok) {
        QWidget* fields[]
            = {nullptr, m_GebZeitZone, m_GebDatum, m_GebZeit, m_GebOrt, m_GeoBreite, m_GeoLaenge, m_PopupEph};
        markError(fields[int(c.field)], c.colour);
        if (c.shown == BirthAcceptance::Shown::Label)
            m_err->setText(c.message);
        else if (c.shown == BirthAcceptance::Shown::Box)
            MessageSink::show(c.message, MessageSink::Kind::Warning);
        return false;
    }
    for (QLineEdit* e : {m_GebZeitZone, m_GebDatum, m_GebZeit, m_GebOrt, m_GeoBreite, m_GeoLaenge})
        setWhite(e);
    m_err->clear();

    BirthAcceptance::Hooks hooks;
    hooks.stopAcClock = [] { AcClock::instance().StopAcUhr(); };
    if (!BirthAcceptance::commit(f, c.plan, hooks))
        return false; // the engine's message is shown; the old chart stays
    close();
    return true;
}

void GebDaten::markError(QWidget* field, bool colour)
{
    if (!field)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(field); e && colour)
        setErrorColour(e);
    field->setFocus(Qt::OtherFocusReason);
}

void GebDaten::setErrorColour(QLineEdit* field)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, fromRgb(m1().colors.ErrColor));
    field->setPalette(p);
}

void GebDaten::setWhite(QLineEdit* field)
{
    QPalette p = field->palette();
    if (p.color(QPalette::Base) == QColor(Qt::white))
        return;
    p.setColor(QPalette::Base, Qt::white);
    field->setPalette(p);
}

void GebDaten::setText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void GebDaten::BtnClear_Action()
{
    {
        const QSignalBlocker b1(m_BBjul), b2(m_Btn_BC);
        m_BBjul->setChecked(false);
        m_Btn_BC->setChecked(false);
    }
    ClearEingFelder();
    m1().mode.Flg_Komment = false;
    // The chart window releases "Kom" (no comment any more).
    emit chartEvents().displayChanged();
}

void GebDaten::ClearEingFelder()
{
    ChartState& s = m1();
    m_windows.close(WindowSlot::Kommentar);
    m_Flg_Clear = true;
    m_BBjul->setChecked(false);
    m_Btn_BC->setChecked(false);
    Chk2SetBBJul();
    Module1::ClearOldFlagsAndTmpX();
    s.entry.HFlags = 0;
    m_PopupEph->setCurrentIndex(s.tables.ephIndex);
    for (QLineEdit* e : {m_Vorname, m_Nachname, m_GebDatum, m_GebZeit, m_GebOrt, m_GeoBreite, m_GeoLaenge})
        e->clear();
    setText(m_GebLand, QStringLiteral("DE"));
    m_GebSomZeit->clear();
    m_GebZeitZone->clear();
}

void GebDaten::Chk2SetBBJul()
{
    m1().entry.Flg_Jul = m_BBjul->isChecked();
    setText(m_GebDatum, EntryControls::julDate(m_GebDatum->text(), m_BBjul->isChecked()));
}

void GebDaten::BtnAbbrechen_Action()
{
    m1().mode.flg_AAF_Read = false;
    close();
}
