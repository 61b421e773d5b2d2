// The handlers of the birth-data window's fields, toggles and popups.
#include "entry/ui/GebDaten.h"

#include "app/ProgramDatabase.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "engine/ChartEngine.h"
#include "entry/CountryTable.h"
#include "entry/EntryControls.h"
#include "entry/EntryZone.h"
#include "entry/PlacePartner.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Most characters the user can type into a field (texts the program sets are not cut).
int typingLimit(const QObject* field)
{
    // Fields are recognised by object name, so a field whose object name changes loses its limit.
    // A result of 0 means no limit; the place and name fields get that.
    const QString name = field->objectName();
    if (name == QLatin1String("GebDatum") || name == QLatin1String("GeoBreite") || name == QLatin1String("GebZeitZone"))
        return 11;
    if (name == QLatin1String("GebZeit"))
        return 8;
    if (name == QLatin1String("GeoLaenge"))
        return 12;
    if (name == QLatin1String("GebLand"))
        return 2;
    return 0;
}

// Only the country code and the zone field are matched here; the event filter turns letters typed
// into them into capitals.
bool upperCaseField(const QObject* field)
{
    return field->objectName() == QLatin1String("GebLand") || field->objectName() == QLatin1String("GebZeitZone");
}

}

void GebDaten::connectHandlers()
{
    FieldChecker::attach(m_GebDatum, FieldChecker::Kind::Date, m_err, FieldChecker::Option::WhiteOnKey);
    FieldChecker::attach(m_GebZeit, FieldChecker::Kind::Time, m_err, FieldChecker::Option::WhiteOnKey);
    // Empty after "Leeren": they may be left so; "Berechnen" and "Ok" say what is missing.
    FieldChecker::attach(m_GeoBreite, FieldChecker::Kind::Latitude, m_err, FieldChecker::Option::SkipEmptyOnLeave);
    FieldChecker::attach(m_GeoLaenge, FieldChecker::Kind::Longitude, m_err, FieldChecker::Option::SkipEmptyOnLeave);
    // Installed after the checkers, so the typing limits are judged first.
    for (QLineEdit* e : {m_GebDatum, m_GebZeit, m_GeoBreite, m_GeoLaenge, m_GebLand, m_GebZeitZone})
        e->installEventFilter(this);
    m_PopupLand->installEventFilter(this);

    connect(m_GebDatum, &QLineEdit::textChanged, this, &GebDaten::GebDatum_TextChange);
    connect(m_GebZeit, &QLineEdit::textChanged, this, &GebDaten::Calc_NewUT);
    // A zone is looked at only once it is longer than two characters, so "UT" alone does nothing
    // while "UT 0" starts Calc_NewUT; the zone-name field below follows the same rule.
    connect(m_GebZeitZone, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() > 2)
            Calc_NewUT();
    });
    connect(m_GebTZN, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() > 2)
            Calc_NewUT();
    });
    connect(m_GebSomZeit, &QLineEdit::textChanged, this, &GebDaten::GebSomZeit_TextChange);

    // The chosen row goes into the copy of the entry as a decimal string, e.g. row 3 becomes "3";
    // an emptied popup (index -1) stores "-1".
    connect(m_popTyp, &QComboBox::currentIndexChanged, this,
        [](int index) { m1().draft.entry.Src_Art = QString::number(index); });
    connect(m_popQuelle, &QComboBox::currentIndexChanged, this,
        [](int index) { m1().draft.entry.Src_Qu = QString::number(index); });
    connect(m_PopupEph, &QComboBox::currentIndexChanged, this, &GebDaten::PopupEph_Change);
    connect(m_PopupArt, &QComboBox::currentIndexChanged, this, &GebDaten::PopupArt_Change);
    // `activated` comes only from a choice the user makes, so the indexes SetLand sets do not
    // start SelPopUpLnd.
    connect(m_PopupLand, &QComboBox::activated, this, &GebDaten::SelPopUpLnd);
    connect(m_Btn_BC, &QToolButton::clicked, this, &GebDaten::Btn_BC_Action);
    connect(m_BBjul, &QToolButton::clicked, this, &GebDaten::Chk2SetBBJul);

    connect(m_BtnOk, &QPushButton::clicked, this, &GebDaten::BtnOk_Action);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &GebDaten::BtnAbbrechen_Action);
    connect(m_BtnClear, &QPushButton::clicked, this, &GebDaten::BtnClear_Action);
    connect(m_BtnOrtSuche, &QPushButton::clicked, this, &GebDaten::BtnOrtSuche_Action);
    connect(m_BtnZZSuche, &QPushButton::clicked, this, &GebDaten::BtnZZSuche_Action);

    // Return presses "Berechnen" while it is enabled; Escape always "Abbrechen".
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (m_BtnOk->isEnabled())
                m_BtnOk->click();
        });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_BtnAbbrechen, &QPushButton::click);
}

// Returning true swallows the event; every other path hands it on to AppWindow.
bool GebDaten::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_PopupLand) {
        // A press on the country popup first settles the country it shows; the
        // popup then opens as usual and its choice is settled again.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            SelPopUpLnd();
        return AppWindow::eventFilter(watched, event);
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return AppWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (field == m_GebZeitZone)
            setWhite(field);
        const QString typed = key->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        // Control and Meta combinations such as copy or paste are neither limited nor changed to
        // capitals.
        if (printable && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            const int limit = typingLimit(field);
            // Typing replaces the selection, so selected characters do not count. E.g. GebLand
            // holds "DE" with "E" selected: 1 kept plus 1 typed is 2, within the limit of 2; with
            // nothing selected it would be 3 and the key is dropped.
            const qsizetype kept = field->text().size() - field->selectedText().size();
            if (limit > 0 && kept + typed.size() > limit)
                return true;
            // The capital is inserted in place of the key, which is then swallowed so that the
            // lower-case letter does not go in as well. The limit above has already been checked,
            // so a capital never exceeds it.
            if (upperCaseField(field) && typed != typed.toUpper()) {
                field->insert(typed.toUpper());
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for another window or for a popup does not tidy the zone or the country, so the
        // text stays as typed until the focus really moves on within the window.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (field == m_GebZeitZone)
                GebZeitZone_LostFocus();
            else if (field == m_GebLand)
                GebLand_LostFocus();
        }
    }
    return AppWindow::eventFilter(watched, event);
}

// "Berechnen" is enabled only while there is a date, and the "v.C" button follows whether the date
// holds a '-'. For dates where noSummerTime holds, the summer hours are fixed at "0" and locked
// together with their label.
void GebDaten::GebDatum_TextChange()
{
    const QString text = m_GebDatum->text();
    m_BtnOk->setEnabled(!text.isEmpty());
    m_Btn_BC->setChecked(text.contains(u'-'));
    if (EntryControls::noSummerTime(text)) {
        setText(m_GebSomZeit, QStringLiteral("0"));
        m_GebSomZeit->setEnabled(false);
        m_Label11->setEnabled(false);
    } else {
        m_GebSomZeit->setEnabled(true);
        m_Label11->setEnabled(true);
    }
}

// The tidied zone may carry summer hours split off from it; these go into their own field before
// the zone is written, and the universal time is then computed from both.
void GebDaten::GebZeitZone_LostFocus()
{
    setWhite(m_GebZeitZone);
    const EntryZone::Tidied t = EntryZone::tidyOnLeave(m_GebZeitZone->text());
    if (t.summer)
        setText(m_GebSomZeit, *t.summer);
    setText(m_GebZeitZone, t.zone);
    Calc_NewUT();
}

// Rewriting the field raises textChanged again, so this handler runs once more on the signed text;
// it comes to rest only when summerSign returns nothing for that text.
void GebDaten::GebSomZeit_TextChange()
{
    if (const std::optional<QString> signedText = EntryZone::summerSign(m_GebSomZeit->text()))
        m_GebSomZeit->setText(*signedText);
}

// Only the first two characters are taken as the country code.
void GebDaten::GebLand_LostFocus()
{
    setWhite(m_GebLand);
    showLand(m_GebLand->text().left(2));
}

// The writes below reach fields whose change handlers call Calc_NewUT again; m_inUT turns those
// nested calls back, so each preview is computed once. The Julian calendar counts as chosen if
// either the copy's flag or the "jul" button says so.
void GebDaten::Calc_NewUT()
{
    if (m_inUT)
        return;
    m_inUT = true;
    const EntryZone::Preview p = EntryZone::previewUT(m_GebDatum->text(), m_GebZeit->text(), m_GebZeitZone->text(),
        m_GebSomZeit->text(), m_GeoLaenge->text(), m_GeoBreite->text(), m1().draft.entry.Flg_Jul || m_BBjul->isChecked());
    if (p.zone.changed) {
        setText(m_GebSomZeit, p.zone.summer);
        setText(m_GebZeitZone, p.zone.zone);
    }
    if (!p.zoneError.isEmpty()) {
        // Said while typing, without taking the focus from the field being
        // typed in; "Berechnen" puts the focus on the zone field.
        showMessage(p.zoneError);
        setErrorColour(m_GebZeitZone);
    }
    // The offset is kept for UTZeitKorr(); the preview texts replace the UT fields even when the
    // zone gave an error.
    m_UTZeitKorr = p.offset;
    setText(m_UT_Zeit, p.utTime);
    setText(m_UT_Date, p.utDate);
    m_inUT = false;
}

// The button is set after the date, so it ends as toggleBC decided, even if the date's change
// handler had set it from the '-'.
void GebDaten::Btn_BC_Action()
{
    const EntryControls::BcResult r = EntryControls::toggleBC(m_GebDatum->text(), m_Btn_BC->isChecked());
    m1().draft.entry.Flg_BC = r.flgBC;
    setText(m_GebDatum, r.date);
    m_Btn_BC->setChecked(r.pressed);
}

// If the chosen set cannot be used, setCurrentIndex moves the popup, and that runs this handler
// again with the corrected index.
void GebDaten::PopupEph_Change()
{
    const EntryControls::EphChoice c
        = EntryControls::chooseEphemeris(m_PopupEph->currentIndex(), Java::ephemerisFiles());
    if (!c.message.isEmpty())
        MessageSink::show(c.message, MessageSink::Kind::Warning);
    // The popup shows the set that computes.
    if (c.index != m_PopupEph->currentIndex())
        m_PopupEph->setCurrentIndex(c.index);
    m_newephIndex = c.index;
}

// The row's text gives an index into the copy's list of chart codes; an index past the end of that
// list falls back to "Ra".
void GebDaten::PopupArt_Change()
{
    const int kind = EntryControls::chartKindOfRow(m_PopupArt->currentText());
    EntryState& d = m1().draft.entry;
    const QStringList& codes = d.HTyp;
    d.HorArt = kind < codes.size() ? codes[kind] : QStringLiteral("Ra");
}

// Without a country code there is nothing to search in, so the focus goes to the country popup and
// no places window is opened.
void GebDaten::BtnOrtSuche_Action()
{
    if (m_GebLand->text().isEmpty()) {
        m_PopupLand->setFocus(Qt::OtherFocusReason);
        return;
    }
    m1().windows.Flg_OrteWind = true;
    // The places window takes this window's place and hands the chosen one back here.
    if (auto* places = dynamic_cast<PlacePartnerClient*>(m_windows.open(WindowSlot::OrteFenster)))
        places->setPlacePartner(this);
}

// The source is a popup, not a line edit, so Quelle gives nullptr; placeText and focusPlaceField
// deal with it before they call here, and setPlaceText skips it.
QLineEdit* GebDaten::placeField(Field field) const
{
    switch (field) {
    case Field::Ort:
        return m_GebOrt;
    case Field::Breite:
        return m_GeoBreite;
    case Field::Laenge:
        return m_GeoLaenge;
    case Field::Land:
        return m_GebLand;
    case Field::Zone:
        return m_GebZeitZone;
    case Field::ZoneName:
        return m_GebTZN;
    case Field::Quelle:
        break;
    }
    return nullptr;
}

QString GebDaten::placeText(Field field) const
{
    if (field == Field::Quelle)
        return m_popQuelle->currentText();
    return placeField(field)->text();
}

// A country goes through showLand, so the popup follows the code.
void GebDaten::setPlaceText(Field field, const QString& text)
{
    if (field == Field::Land)
        showLand(text);
    else if (QLineEdit* e = placeField(field))
        setText(e, text);
    // A zone handed back is the record's zone (its copy's, not the chart's).
    if (field == Field::Zone)
        m1().draft.entry.Eing[EingField::ZZ] = text;
}

void GebDaten::focusPlaceField(Field field)
{
    if (field == Field::Quelle)
        m_popQuelle->setFocus(Qt::OtherFocusReason);
    else
        placeField(field)->setFocus(Qt::OtherFocusReason);
}

// This window always has a date and time to give, even if they are empty.
std::optional<PlacePartner::Moment> GebDaten::zoneMoment() const
{
    return Moment {m_GebDatum->text(), m_GebZeit->text()};
}

// The field and the copy's summer hours are both emptied; with `hide` the field and its label are
// also hidden.
void GebDaten::resetSummerHours(bool hide)
{
    m_GebSomZeit->clear();
    m1().draft.entry.Eing[EingField::SZ].clear();
    if (hide) {
        m_GebSomZeit->hide();
        m_Label11->hide();
    }
}

// The place window hands back values for these fields, so they are made editable again and the
// window is repainted at once.
void GebDaten::placeHandedBack()
{
    for (QLineEdit* e : {m_GeoLaenge, m_GeoBreite, m_GebZeitZone, m_GebSomZeit, m_GebTZN})
        e->setEnabled(true);
    repaint();
}

// An empty zone becomes "UT 0" first. Being four characters long, it also refreshes the universal
// time through the zone's change handler.
void GebDaten::BtnZZSuche_Action()
{
    if (m_GebZeitZone->text().isEmpty())
        m_GebZeitZone->setText(QStringLiteral("UT 0"));
    // The zone table window looks this window's zone up and hands the chosen one back here.
    if (auto* zones = dynamic_cast<PlacePartnerClient*>(m_windows.open(WindowSlot::ZZFenster)))
        zones->setPlacePartner(this);
}

void GebDaten::setUniversalTime(const QString& text)
{
    setText(m_UT_Zeit, text);
}

void GebDaten::setSummerHours(const QString& text)
{
    setText(m_GebSomZeit, text);
}

// If the country table cannot be read, a warning is shown, an empty country in the copy becomes
// "DE", and the popup is left as it was.
void GebDaten::SetLand(const QString& code)
{
    EingRecord& e = m1().draft.entry.Eing;
    const CountryTable countries(ProgramDatabase::current());
    const std::optional<QList<CountryRow>> rows = countries.all();
    if (!rows) {
        MessageSink::show(countries.failureMessage(), MessageSink::Kind::Warning);
        if (e[EingField::Land].isEmpty())
            e[EingField::Land] = QStringLiteral("DE");
        return;
    }
    // The popup is filled once, on first use; the blocker keeps the added rows from raising change
    // signals.
    if (m_PopupLand->count() == 0) {
        const QSignalBlocker b(m_PopupLand);
        for (const CountryRow& r : *rows)
            m_PopupLand->addItem(r.land);
    }
    // New data start in Germany; birth data without a country (a file that
    // named none or an unknown one) keep it empty rather than take a wrong one.
    if (e[EingField::Land].isEmpty() && e[EingField::GebDatum].isEmpty())
        e[EingField::Land] = QStringLiteral("DE");
    // With fewer than two countries listed, no country is chosen.
    if (m_PopupLand->count() < 2)
        return;
    int row = CountryZone::rowOfCode(*rows, code);
    if (row < 0 || row >= m_PopupLand->count()) {
        // No country (a file that named none, or one not known) is not an unknown code.
        if (!code.trimmed().isEmpty())
            MessageSink::show(CountryTable::unknownCodeMessage(code), MessageSink::Kind::Warning);
        // The popup names no country rather than another one.
        row = -1;
    }
    // Setting the index with signals blocked keeps SelPopUpLnd from rewriting the zone from the
    // country table.
    const QSignalBlocker b(m_PopupLand);
    m_PopupLand->setCurrentIndex(row);
}

void GebDaten::showLand(const QString& code)
{
    setText(m_GebLand, code);
    SetLand(code);
}

// A popup text that names no country in the table changes nothing. Otherwise the code goes into
// the field and the zone is picked from the birth date against the country's `lmtBis`, in the
// Julian calendar if either the flag or the button says so.
void GebDaten::SelPopUpLnd()
{
    const std::optional<CountryRow> row = CountryTable(ProgramDatabase::current()).byName(m_PopupLand->currentText());
    if (!row)
        return;
    setText(m_GebLand, row->iso);
    switch (CountryZone::byBirthDate(m_GebDatum->text(), row->lmtBis, m1().draft.entry.Flg_Jul || m_BBjul->isChecked())) {
    case CountryZone::Choice::TableZone:
        setText(m_GebZeitZone, row->zone + u' ' + row->utc);
        break;
    case CountryZone::Choice::Unchanged:
        break;
    // Local mean and true time have no summer hours, so the field is emptied.
    case CountryZone::Choice::LocalMean:
        setText(m_GebZeitZone, QStringLiteral("LMT"));
        m_GebSomZeit->clear();
        break;
    case CountryZone::Choice::LocalTrue:
        setText(m_GebZeitZone, QStringLiteral("LAT"));
        m_GebSomZeit->clear();
        break;
    }
}
