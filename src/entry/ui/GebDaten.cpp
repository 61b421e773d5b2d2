#include "entry/ui/GebDaten.h"

#include "app/AppContext.h"
#include "app/QuitSequence.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/BirthEntry.h"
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

QColor fromRgb(Rgb rgb)
{
    return QColor::fromRgb(QRgb(rgb));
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
    // The window works on its own copy of the entry (an AAF read has filled
    // it with the file's record already); the chart changes only by
    // "Berechnen". A chart computed meanwhile by another road stands, and the
    // window keeps what it holds.
    BirthEntry::open(m1());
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
    using namespace FormAnchor;
    using K = FormKind;
    auto* form = new DesignForm(m_central, QSize(kDesignWidth, kDesignHeight));
    // The labels beside the fields: right-aligned, 12 points.
    form->add({
        {"Label14", K::Label, QStringLiteral("Art "), {12, 48, 65, 20}, Left | Top, 12},
        {"Label1", K::Label, QStringLiteral("VName "), {11, 73, 65, 20}, Left | Top, 12},
        {"Label2", K::Label, QStringLiteral("NName "), {11, 97, 65, 20}, Left | Top, 12},
        {"Label17", K::Label, QStringLiteral("Typ "), {12, 121, 65, 20}, Left | Top, 12},
        {"Label3", K::Label, QStringLiteral("Datum "), {11, 146, 65, 20}, Left | Top, 12},
        {"Label4", K::Label, QStringLiteral("Zeit "), {11, 172, 65, 20}, Left | Top, 12},
        {"Label8", K::Label, QStringLiteral("Land "), {10, 197, 65, 20}, Left | Top, 12},
        {"Label5", K::Label, QStringLiteral("Ort "), {11, 231, 65, 20}, Left | Top, 12},
        {"Label7", K::Label, QStringLiteral("Länge "), {10, 257, 65, 20}, Left | Top, 12},
        {"Label6", K::Label, QStringLiteral("Breite "), {11, 284, 65, 20}, Left | Top, 12},
        {"Label9", K::Label, QStringLiteral("ZonenZ"), {10, 308, 65, 20}, Left | Top, 12},
        {"Label11", K::Label, QStringLiteral("SZStd*"), {11, 334, 65, 20}, Left | Top, 12},
        {"Label16", K::Label, QStringLiteral("Quelle "), {9, 358, 65, 20}, Left | Top, 12},
        {"Label15", K::Label, QStringLiteral("UT "), {11, 385, 65, 20}, Left | Top, 12},
        {"LblUTDate", K::Label, QStringLiteral("UT-Date"), {11, 411, 65, 14}, Left | Top, 10},
    });
    for (QLabel* l : m_central->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->add({
        {"Label10", K::Label, QStringLiteral("Dateneingabe zur Horoskopberechnung"), {22, 8, 258, 20}, Left | Top, 11,
            true},
        {"Separator2", K::Separator, {}, {20, 33, 350, 5}, Left | Top | Right},
        {"Separator3", K::Separator, {}, {39, 219, 311, 12}, Left | Top},
        {"Label19", K::Label, QStringLiteral("→"), {248, 232, 20, 20}, Left | Top},
        {"Separator1", K::Separator, {}, {20, 457, 350, 3}, Left | Right | Bottom},
    });
    m_BtnClear
        = form->add<QPushButton>({"BtnClear", K::Button, QStringLiteral("Leeren"), {308, 10, 56, 20}, Top | Right, 10});
    m_PopupArt = form->add<QComboBox>({"PopupArt", K::ComboBox, {}, {85, 47, 106, 21}, Left | Top, 11});
    m_PopupEph = form->add<QComboBox>({"PopupEph", K::ComboBox, {}, {252, 48, 92, 21}, Top | Right, 11});
    m_Vorname = form->add<QLineEdit>({"Vorname", K::LineEdit, {}, {85, 72, 140, 22}, Left | Top, 12});
    m_Nachname = form->add<QLineEdit>({"Nachname", K::LineEdit, {}, {85, 96, 140, 22}, Left | Top, 12});
    m_popTyp = form->add<QComboBox>({"popTyp", K::ComboBox, {}, {85, 122, 106, 20}, Left | Top, 11});
    m_GebDatum = form->add<QLineEdit>(
        {"GebDatum", K::LineEdit, QStringLiteral("20.05.2018"), {85, 145, 106, 22}, Left | Top, 12});
    m_Btn_BC
        = form->add<QToolButton>({"Btn_BC", K::ToolButton, QStringLiteral("v.C"), {289, 147, 25, 20}, Top | Right, 11});
    m_BBjul
        = form->add<QToolButton>({"BBjul", K::ToolButton, QStringLiteral("jul"), {319, 147, 25, 20}, Top | Right, 11});
    m_GebZeit = form->add<QLineEdit>(
        {"GebZeit", K::LineEdit, QStringLiteral("00:00:00"), {85, 170, 106, 22}, Left | Top, 12});
    m_GebLand = form->add<QLineEdit>({"GebLand", K::LineEdit, QStringLiteral("DE"), {85, 195, 30, 22}, Left | Top});
    m_PopupLand = form->add<QComboBox>({"PopupLand", K::ComboBox, {}, {254, 197, 95, 21}, Top | Right, 11});
    m_GebOrt = form->add<QLineEdit>({"GebOrt", K::LineEdit, {}, {85, 230, 140, 22}, Left | Top, 12});
    m_BtnOrtSuche = form->add<QPushButton>(
        {"BtnOrtSuche", K::Button, QStringLiteral("Ort suchen"), {271, 231, 74, 20}, Top | Right, 10});
    m_GeoLaenge = form->add<QLineEdit>(
        {"GeoLaenge", K::LineEdit, QStringLiteral("000.00.00 O"), {85, 256, 106, 22}, Left | Top, 12});
    m_GeoBreite = form->add<QLineEdit>(
        {"GeoBreite", K::LineEdit, QStringLiteral("00.00.00. N"), {85, 282, 106, 22}, Left | Top, 12});
    m_GebZeitZone = form->add<QLineEdit>(
        {"GebZeitZone", K::LineEdit, QStringLiteral("zB. CET -1"), {85, 307, 106, 22}, Left | Top, 12});
    m_BtnZZSuche
        = form->add<QPushButton>({"BtnZZSuche", K::Button, QStringLiteral("?"), {319, 308, 26, 20}, Top | Right, 11});
    m_GebSomZeit = form->add<QLineEdit>({"GebSomZeit", K::LineEdit, {}, {85, 333, 30, 22}, Left | Top, 12});
    m_GebTZN = form->add<QLineEdit>(
        {"GebTZN", K::LineEdit, QStringLiteral("Europe/Berlin"), {119, 333, 106, 22}, Left | Top, 12});
    m_popQuelle = form->add<QComboBox>({"popQuelle", K::ComboBox, {}, {85, 358, 107, 22}, Left | Top, 11});
    m_UT_Zeit = form->add<QLineEdit>({"UT_Zeit", K::LineEdit, {}, {85, 384, 140, 22}, Left | Top, 12});
    auto* calcUT = form->add<QPushButton>(
        {"BtnCalcUT", K::Button, QStringLiteral("UT berechn."), {254, 384, 92, 20}, Left | Top | Right, 11});
    m_UT_Date = form->add<QLineEdit>({"UT_Date", K::LineEdit, {}, {85, 410, 140, 15}, Left | Top, 10});
    // Two lines between the UT date and the separator; a longer message (a
    // note on the AAF file read) makes the window taller (showMessage).
    m_err = form->add<QLabel>({"err", K::Label, {}, {20, 427, 343, 29}, Left | Top | Right | Bottom, 11});
    m_BtnAbbrechen = form->add<QPushButton>(
        {"BtnAbbrechen", K::Button, QStringLiteral("Abbrechen"), {187, 465, 85, 22}, Left | Right | Bottom});
    m_BtnOk = form->add<QPushButton>(
        {"BtnOk", K::Button, QStringLiteral("Berechnen"), {284, 465, 84, 22}, Left | Right | Bottom});
    m_Label11 = form->get<QLabel>(u"Label11");

    m_BtnClear->setToolTip(QStringLiteral("Löscht alle EingabeFelder"));
    m_PopupEph->setToolTip(QStringLiteral("Auswahl der Ephemeride"));
    m_Btn_BC->setToolTip(QStringLiteral("für Berechnungen vor Chr. Geb."));
    m_BBjul->setToolTip(QStringLiteral("interpretiert das Datum als julianisches Datum"));
    for (QToolButton* b : {m_Btn_BC, m_BBjul}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    m_GebZeit->setToolTip(QStringLiteral("Geburtszeit am Geburtsort"));
    m_GebLand->setToolTip(QStringLiteral("Die ISO2-Kennung des Landes; z.B. DE, AT, CH etc."));
    m_GebLand->setText(QStringLiteral("DE"));
    m_PopupLand->setToolTip(QStringLiteral("Länderauswahl"));
    m_BtnOrtSuche->setToolTip(QStringLiteral(
        "Suchen Sie den benötigten Ort aus der Liste aus.\nIst der Ort nicht in der Liste, suchen Sie ihn in einem "
        "Atlas oder einem Kartenprogramm und tragen Sie Breite und Länge in ihre Felder ein."));
    m_GebZeitZone->setToolTip(QStringLiteral("Anzeige der Zeitzone mit dem Std-Wert, der von der GebZeit abgezogen "
                                             "werden muß, um auf UT zu kommen"));
    m_BtnZZSuche->setToolTip(QStringLiteral("Wählen Sie die Zeitzone aus der Zeitzonenliste aus."));
    // The places and zone windows come from their own library; until it is
    // installed their buttons stay disabled.
    m_BtnOrtSuche->setEnabled(m_windows.isRegistered(WindowSlot::OrteFenster));
    m_BtnZZSuche->setEnabled(m_windows.isRegistered(WindowSlot::ZZFenster));
    m_Label11->setToolTip(QStringLiteral("wird seit Version 2.1 nicht mehr benötigt. Alte Einträge mit angegebenem "
                                         "SZStd sollten Ort neu suchen."));
    m_GebSomZeit->setToolTip(
        QStringLiteral("Anzeige der SommerzeitStunden, die von der GebZeit abgezogen werden muß, um auf UT zu kommen"));
    m_GebTZN->setToolTip(QStringLiteral("Anzeige des TimeZoneNamens zur automatischen Zeitermittlung"));
    m_popQuelle->setToolTip(QStringLiteral("Woher stammen die Daten?"));
    // Kept hidden for the life of the window; the summer hours and the zone
    // name still carry data.
    for (QWidget* w : {static_cast<QWidget*>(m_Label11), static_cast<QWidget*>(calcUT)}) {
        w->setEnabled(false);
        w->hide();
    }
    m_GebSomZeit->hide();
    m_GebTZN->hide();
    form->get<QLabel>(u"Label15")->setEnabled(false);
    form->get<QLabel>(u"LblUTDate")->setEnabled(false);
    m_UT_Zeit->setEnabled(false);
    m_UT_Date->setEnabled(false);
    m_UT_Date->setReadOnly(true);
    m_err->setStyleSheet(QStringLiteral("color: #FF7F00;"));
    m_err->setWordWrap(true);
    m_err->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_BtnOk->setDefault(true);
    m_BtnOk->setEnabled(false);
    for (QLineEdit* e : m_central->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
    paintWindowColour(m_central);

    // Tab order of the design.
    DesignForm::tabOrder({m_BtnClear, m_PopupArt, m_PopupEph, m_Vorname, m_Nachname, m_popTyp, m_GebDatum, m_Btn_BC,
        m_BBjul, m_GebZeit, m_GebLand, m_PopupLand, m_GebOrt, m_BtnOrtSuche, m_GeoLaenge, m_GeoBreite, m_GebZeitZone,
        m_BtnZZSuche, m_popQuelle, m_BtnAbbrechen, m_BtnOk});
    m_UT_Zeit->setFocusPolicy(Qt::NoFocus);
    m_UT_Date->setFocusPolicy(Qt::NoFocus);
    // The labels' alignment decides on which side a caption that needs more room grows.
    form->relayout();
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

void GebDaten::fillPopups()
{
    ChartState& s = m1();
    EntryState& d = s.draft.entry;
    {
        const QSignalBlocker b1(m_popTyp), b2(m_popQuelle), b3(m_PopupEph), b4(m_PopupArt);
        const QString& art = d.Eing[EingField::Art];
        m_popTyp->addItems(s.tables.ArtStr);
        m_popTyp->setCurrentIndex(EntryControls::typRow(art));
        m_popQuelle->addItems(s.tables.QuellStr);
        m_popQuelle->setCurrentIndex(EntryControls::quelleRow(art));
        m_PopupEph->addItems(s.tables.ephName);
        m_PopupEph->setCurrentIndex(s.tables.ephIndex);
        m_PopupArt->addItems(EntryControls::chartKindRows(d.Eing[EingField::HTitel]));
    }
    d.Src_Art = QString::number(m_popTyp->currentIndex());
    d.Src_Qu = QString::number(m_popQuelle->currentIndex());
    m_newephIndex = s.tables.ephIndex;
    {
        const QSignalBlocker b(m_PopupArt);
        m_PopupArt->setCurrentIndex(Module1::GetHorArt(d, d.Eing[EingField::HTitel]));
    }
    m_Btn_BC->setChecked(Module1::Flg_Pos(d.HFlags, 1));
    m_BBjul->setChecked(d.Flg_Jul);
    m_GebSomZeit->setEnabled(false);
}

void GebDaten::Event_Open()
{
    // Placeholders, stored position, registry slot and the check mark of
    // "Neues Horoskop" are the window base's; the group-fate windows close
    // on this window's opening by the rule of the triggers library.
    ChartState& s = m1();
    s.windows.Flg_GebEingabe = true;
    if (s.windows.isOpen(WindowSlot::Horoskop))
        AcClock::instance().StopAcUhr();
    m_UTZeitKorr = 0.0;
    s.mode.Flg_Trans = false;
    s.windows.ErrFlg = false;

    EntryDraft& draft = s.draft;
    EingRecord& e = draft.entry.Eing;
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
    bool flgJul = draft.entry.Flg_Jul;
    setText(m_GebDatum, EntryControls::openDate(e[EingField::GebDatum], flgJul));
    draft.entry.Flg_Jul = flgJul;
    if (m_GebDatum->text().contains(u'-'))
        m_Btn_BC->setChecked(true);
    setText(m_GebZeit, e[EingField::GebZeit]);
    setText(m_GebOrt, e[EingField::OrtName]);
    setText(m_GeoBreite, e[EingField::OrtBreite]);
    setText(m_GeoLaenge, e[EingField::OrtLaenge]);
    showLand(e[EingField::Land].left(2));
    setText(m_GebSomZeit, e[EingField::SZ]);
    setText(m_GebZeitZone, e[EingField::ZZ]);
    if (!draft.aafNote.isEmpty()) {
        showMessage(draft.aafNote);
        draft.aafNote.clear();
    }
    if (draft.flg_AAF_Read) {
        // The comment of the record read goes to the chart window's comment command.
        if (QWidget* chart = m_windows.find(WindowSlot::Horoskop))
            MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chart);
    }
    const QString& art = e[EingField::Art];
    if (!art.isEmpty()) {
        draft.entry.Src_Art = art.left(1);
        draft.entry.Src_Qu = art.right(1);
    }
    // The AC-clock place's zone name serves only that place: another place
    // without one (read from a file, which brings none) keeps the field empty.
    if (e[EingField::ZoneName].isEmpty() && e[EingField::OrtName] == s.tables.Acuhr.value(1))
        e[EingField::ZoneName] = s.tables.Acuhr.value(6);
    setText(m_GebTZN, e[EingField::ZoneName]);
}

void GebDaten::closeEvent(QCloseEvent* event)
{
    // The quit drops the copy, and the words typed for its comment with it,
    // only once the user agrees: the comment window asks for the words it
    // holds (and those put into the copy before), else the copy for those put
    // into it before, each once. Refused, this window stays with the copy and
    // the comment window.
    if (isOpen() && QuitSequence::closingWindows()) {
        if ((askingCommentWindow() && !m_windows.close(WindowSlot::Kommentar))
            || !BirthEntry::mayDropTypedComment(m1())) {
            event->ignore();
            return;
        }
    }
    Event_Close();
    // Position, slot and chartEvents().windowClosed: the chart window releases
    // "Neu" and sets the focus of "Kom" from Flg_Komment.
    AppWindow::closeEvent(event);
}

bool GebDaten::asksBeforeClose() const
{
    return isOpen() && (askingCommentWindow() || BirthEntry::copyHoldsTypedComment(m1()));
}

AppWindow* GebDaten::askingCommentWindow() const
{
    AppWindow* comment = m_windows.find(WindowSlot::Kommentar);
    return comment && comment->asksBeforeClose() ? comment : nullptr;
}

void GebDaten::Event_Close()
{
    ChartState& s = m1();
    s.windows.Flg_GebEingabe = false;
    const bool chartShown = s.windows.isOpen(WindowSlot::Horoskop);
    // The comment window gives its edits to the entry it works on (the
    // chart's, or a file's record not computed) before the copy goes; one on
    // the chart whose save dialog is cancelled stays open with its words.
    if (chartShown)
        m_windows.close(WindowSlot::Kommentar);
    // Left without "Berechnen" ("Abbrechen", Escape, the close box): what the
    // window held goes; the chart was never touched. The AAF mode ends: a
    // chart computed from a file earlier no longer opens the comment window
    // with every opening, and "Berechnen" of a stored chart keeps its number.
    if (s.draft.open)
        s.mode.flg_AAF_Read = false;
    BirthEntry::drop(s);
    if (chartShown && !s.entry.Eing[EingField::Kommentar].isEmpty())
        s.mode.Flg_Komment = true;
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
    f.julian = m1().draft.entry.Flg_Jul || m_BBjul->isChecked();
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
            showMessage(c.message);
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

void GebDaten::showMessage(const QString& text)
{
    m_err->setText(text);
    // Wrapped: the window grows by the lines that do not fit (the user's
    // size stays when they do).
    const int missing = m_err->heightForWidth(m_err->width()) - m_err->height();
    if (missing > 0)
        resize(width(), height() + missing);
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
    if (field->text() == text)
        return;
    field->setText(text);
    // A text the program puts into a field shows from its start (a long place
    // name is not scrolled to its end); the field being typed in keeps its cursor.
    if (!field->hasFocus())
        field->setCursorPosition(0);
}

void GebDaten::BtnClear_Action()
{
    {
        const QSignalBlocker b1(m_BBjul), b2(m_Btn_BC);
        m_BBjul->setChecked(false);
        m_Btn_BC->setChecked(false);
    }
    ClearEingFelder();
}

void GebDaten::ClearEingFelder()
{
    ChartState& s = m1();
    m_windows.close(WindowSlot::Kommentar);
    m_Flg_Clear = true;
    m_BBjul->setChecked(false);
    m_Btn_BC->setChecked(false);
    Chk2SetBBJul();
    // New data: the chart's comment mode, derived-chart copies and flags are
    // cleared when "Berechnen" computes them (BirthAcceptance::commit), not
    // under the chart still shown.
    EntryState& d = s.draft.entry;
    for (int f = EingField::HTitel; f <= EingField::Subtitle3; ++f)
        d.Eing[size_t(f)].clear();
    d.HFlags = 0;
    m_PopupEph->setCurrentIndex(s.tables.ephIndex);
    for (QLineEdit* e : {m_Vorname, m_Nachname, m_GebDatum, m_GebZeit, m_GebOrt, m_GeoBreite, m_GeoLaenge})
        e->clear();
    showLand(QStringLiteral("DE"));
    m_GebSomZeit->clear();
    m_GebZeitZone->clear();
    // The zone name belongs to the place cleared: kept, it would give the next
    // place typed the previous chart's zone.
    m_GebTZN->clear();
}

void GebDaten::Chk2SetBBJul()
{
    m1().draft.entry.Flg_Jul = m_BBjul->isChecked();
    setText(m_GebDatum, EntryControls::julDate(m_GebDatum->text(), m_BBjul->isChecked()));
}

void GebDaten::BtnAbbrechen_Action()
{
    // The window's close ends what it held (Event_Close).
    close();
}
