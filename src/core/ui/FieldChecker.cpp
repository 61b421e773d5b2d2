/*
 * Connects a QLineEdit's key presses, user edits and focus losses to the date, time and coordinate
 * routines of Module1. Each routine works on a FieldModel copy of the field (text, cursor and
 * message) that snapshot() takes. apply() then writes back only what changed, colours the field
 * and may ask for the focus back. The checker is the field's child and event filter, so it is
 * destroyed with the field and of() can find it again. The file-level pointer and flag, together
 * with m1().windows.ErrFlg, are shared by all checkers, so only one field at a time holds the
 * pending focus return.
 */
#include "core/ui/FieldChecker.h"

#include "core/ChartState.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {

// A field waiting for the focus to come back to it, and whether a field is
// taking it back right now (its neighbour then loses the focus unchecked).
QPointer<QLineEdit> g_focusReturn;
bool g_returningFocus = false;

// Each separator comes from the calendar state only when that string is set; an empty one keeps
// the default of FieldSeparators.
FieldSeparators separators()
{
    const CalendarState& cal = m1().cal;
    FieldSeparators sep;
    if (!cal.TZD.isEmpty())
        sep.TZD = cal.TZD;
    if (!cal.TZZ.isEmpty()) // empty until start-up sets it
        sep.TZZ = cal.TZZ;
    if (!cal.SepDate.isEmpty())
        sep.SepDate = cal.SepDate;
    return sep;
}

// Unpacks a colour packed as 0xRRGGBB: for example 0x123456 gives red 0x12, green 0x34 and blue
// 0x56, and bits above 23 are dropped.
QColor fromRgb(Rgb rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Only the Base role, the background behind the text, is set; an unchanged colour skips
// setPalette, so repeated key presses do not re-apply the palette.
void setBackground(QLineEdit* field, const QColor& colour)
{
    QPalette palette = field->palette();
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// Keys that are window or application commands, not input: they reach the
// field (and its window) unfiltered.
bool isCommandKey(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return true;
    const int key = event->key();
    // The range test relies on Qt numbering F1 to F35 consecutively.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

}

// Parenting to the field makes the field own the checker. textEdited fires only for the user's
// edits and never for setText().
FieldChecker::FieldChecker(QLineEdit* field, Kind kind, QLabel* label, Options options)
    : QObject(field)
    , m_field(field)
    , m_kind(kind)
    , m_label(label)
    , m_options(options)
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, &FieldChecker::textChanged);
}

FieldChecker* FieldChecker::attach(QLineEdit* field, Kind kind, QLabel* label, Options options)
{
    if (!field)
        return nullptr;
    // Deleting a previous checker also removes its event filter and connections, so a field set up
    // through attach never carries two checkers.
    delete of(field);
    return new FieldChecker(field, kind, label, options);
}

FieldChecker* FieldChecker::of(const QLineEdit* field)
{
    // Only direct children are searched, which matches the parent the constructor sets.
    return field ? field->findChild<FieldChecker*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString FieldChecker::message() const
{
    // With a label the label is the store; it is held by QPointer, so after the label is deleted
    // the private text is used instead.
    return m_label ? m_label->text() : m_message;
}

int FieldChecker::keyCode(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return FieldKey::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return FieldKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FieldKey::Return;
    case Qt::Key_Left:
        return FieldKey::Left;
    case Qt::Key_Right:
        return FieldKey::Right;
    case Qt::Key_Up:
        return FieldKey::Up;
    case Qt::Key_Down:
        return FieldKey::Down;
    case Qt::Key_Delete:
        return FieldKey::Delete;
    default:
        break;
    }
    // Any other key yields its typed character, so 'a' gives 97; a key that types nothing gives
    // FieldKey::None.
    const QString text = event->text();
    if (text.isEmpty())
        return FieldKey::None;
    const char16_t c = text.at(0).unicode();
    // Control characters other than the keys named above count as no character.
    if (c < 32 || c == 127)
        return FieldKey::None;
    return c;
}

FieldModel FieldChecker::snapshot() const
{
    FieldModel model;
    model.text = m_field->text();
    // With a selection the routines see its start as the cursor, so an edit is judged from where
    // the selection begins.
    model.cursor = m_field->hasSelectedText() ? m_field->selectionStart() : m_field->cursorPosition();
    model.label = message();
    return model;
}

void FieldChecker::apply(const FieldModel& before, const FieldModel& after)
{
    // setText() emits no textEdited, so without the call at the end a rewrite would skip the
    // text-change routine.
    const bool rewritten = after.text != before.text;
    if (rewritten)
        m_field->setText(after.text);
    // The cursor is clamped to the new text: a cursor of 12 in a text of length 10 lands at 10.
    if (rewritten || after.cursor != before.cursor)
        m_field->setCursorPosition(qBound(0, after.cursor, int(m_field->text().length())));

    if (after.label != before.label) {
        if (m_label)
            m_label->setText(after.label);
        else
            m_message = after.label;
    }

    // A look other than Error or Normal leaves the background as it is.
    if (after.look == FieldLook::Error)
        setBackground(m_field, fromRgb(m1().colors.ErrColor));
    else if (after.look == FieldLook::Normal)
        setBackground(m_field, Qt::white);

    if (after.wantsFocus)
        returnFocus();

    // The routines' own rewrites are text changes too.
    if (rewritten)
        runTextChange();
}

bool FieldChecker::keyDown(int code)
{
    // This clears an error colour before the routine runs, so a key that is still wrong gets the
    // colour again from apply().
    if (m_options.testFlag(Option::WhiteOnKey))
        setBackground(m_field, Qt::white);

    const FieldModel before = snapshot();
    FieldModel after = before;
    // The routine may set or clear this pending-error flag, which every checker shares.
    bool& errFlg = m1().windows.ErrFlg;
    const FieldSeparators sep = separators();
    bool consumed = false;
    switch (m_kind) {
    case Kind::Date:
        consumed = Module1::chkDateKeyDown(after, code, errFlg, sep);
        break;
    case Kind::Time:
        consumed = Module1::chkTimeKeyDown(after, code, errFlg, sep);
        break;
    case Kind::Latitude:
        consumed = Module1::chkGeoKeyDown(after, code, GeoKind::Latitude, errFlg, sep);
        break;
    case Kind::Longitude:
        consumed = Module1::chkGeoKeyDown(after, code, GeoKind::Longitude, errFlg, sep);
        break;
    }
    // The model is written back even for a consumed key, because a routine may rewrite the text
    // instead of letting the key through; true makes the filter swallow the key.
    apply(before, after);
    return consumed;
}

// m_deleting lets the routines tell Backspace or Delete from typing. Unlike apply(), this writes
// back only text and cursor, so a label, look or focus request from these routines is dropped.
// Because setText() emits no textEdited, the pass does not call itself again.
void FieldChecker::runTextChange()
{
    const FieldModel before = snapshot();
    FieldModel after = before;
    const FieldSeparators sep = separators();
    switch (m_kind) {
    case Kind::Date:
        Module1::Chk_DateInp(after, m_deleting, sep);
        break;
    case Kind::Time:
        Module1::Chk_TimeInp(after, m_deleting);
        break;
    case Kind::Latitude:
        Module1::Chk_LatInp(after, m_deleting, sep);
        break;
    case Kind::Longitude:
        Module1::Chk_LongInp(after, m_deleting, sep);
        break;
    }
    // The text-change routines only append: their result needs no second pass.
    if (after.text != before.text) {
        m_field->setText(after.text);
        m_field->setCursorPosition(qBound(0, after.cursor, int(after.text.length())));
    }
}

void FieldChecker::textChanged()
{
    runTextChange();
}

void FieldChecker::lostFocus()
{
    if (m_options.testFlag(Option::NoLostFocusCheck))
        return;
    if (m_options.testFlag(Option::SkipEmptyOnLeave) && m_field->text().isEmpty())
        return;

    const FieldModel before = snapshot();
    FieldModel after = before;
    bool& errFlg = m1().windows.ErrFlg;
    const FieldSeparators sep = separators();
    switch (m_kind) {
    case Kind::Date:
        Module1::chkDateLostFocus(after, errFlg, sep);
        break;
    case Kind::Time:
        Module1::chkTimeLostFocus(after, errFlg, sep);
        break;
    case Kind::Latitude:
        Module1::chkGeoLostFocus(after, GeoKind::Latitude, errFlg, sep);
        break;
    case Kind::Longitude:
        Module1::chkGeoLostFocus(after, GeoKind::Longitude, errFlg, sep);
        break;
    }
    apply(before, after);
}

void FieldChecker::returnFocus()
{
    // No request is posted while the field has the focus, while a field is taking its focus back,
    // or while another request is pending, so the first wrong field keeps the claim.
    if (m_field->hasFocus() || g_returningFocus || g_focusReturn)
        return;
    g_focusReturn = m_field;
    // Posted: the focus change that made the field lose the focus finishes first.
    QTimer::singleShot(0, m_field, [] {
        QPointer<QLineEdit> target = g_focusReturn;
        g_focusReturn = nullptr;
        if (!target || !target->isVisible() || !target->isEnabled())
            return;
        // The flag is set only for the synchronous setFocus call, during which the field being
        // left gets its FocusOut; that field's filter sees the flag and skips its check.
        g_returningFocus = true;
        target->setFocus(Qt::OtherFocusReason);
        g_returningFocus = false;
    });
}

bool FieldChecker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // This is set on every key press, command keys included, before any filtering.
        m_deleting = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        // Returning false lets the key reach the field untouched; read-only fields are not
        // checked.
        if (isCommandKey(key) || m_field->isReadOnly())
            return false;
        return keyDown(keyCode(key));
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends a release before each repeated press, and ignoring those keeps the
        // flag set while Backspace is held down.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete))
            m_deleting = false;
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a popup menu taking the focus does not leave the
        // field; a field giving way to one that takes its focus back is not left
        // by the user either.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || g_returningFocus)
            return false;
        lostFocus();
        // The event is never consumed, so the field still handles its own loss of focus.
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
