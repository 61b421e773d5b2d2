#pragma once
// A window's controls made from a table of rows and kept at their places in
// the window's design. A row says a control's object name, its kind, its
// caption, its rectangle in the design (points of 72 per inch, used as
// pixels), the edges it keeps to when the window is resized, and its font
// size in design points (0: the font the control inherits).
//
//   using namespace FormAnchor;
//   DesignForm* form = new DesignForm(central, QSize(390, 498));
//   form->add({
//       {"Label10", FormKind::Label, "Geburtsdaten", {22, 8, 258, 20}, Left | Top, 12},
//       {"BtnOk", FormKind::Button, "OK", {284, 465, 84, 22}, Right | Bottom},
//   });
//   auto* ok = form->get<QPushButton>("BtnOk");
//
// Tests find the same controls through the window: DesignForm::of(window).
//
// Resizing: a control anchored left and right grows with the host's width,
// one anchored right only moves with it; top and bottom likewise. The host's
// design size is the size at which every control stands at its rectangle.
// A caption that would not show whole in its rectangle gets the width it
// needs (TextFit::neededWidth): to the right, or to the left for a control
// kept to the right edge only and for right-aligned labels.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <span>

namespace FormAnchor {
enum : int { Left = 1, Top = 2, Right = 4, Bottom = 8 };
}

enum class FormKind {
    Label,
    Button, // QPushButton
    ToolButton, // text only, no focus frame of its own
    CheckBox,
    RadioButton,
    LineEdit, // caption: the placeholder text
    ComboBox,
    SpinBox,
    GroupBox, // caption: the title
    Separator, // a sunken line, horizontal unless taller than wide
    ListWidget,
    TableView,
    TreeWidget,
    TextEdit,
    PlainTextEdit,
    Widget, // an empty area the window fills itself
};

struct FormRow {
    const char* name;
    FormKind kind;
    QString caption;
    QRect design;
    int anchors = FormAnchor::Left | FormAnchor::Top;
    int fontSize = 0;
    bool bold = false;
};

class DesignForm : public QObject {
    Q_OBJECT
public:
    // The controls are children of `host`; their rectangles are taken in
    // the design's coordinates less `origin` (a page inside a tab panel has
    // its own corner at `origin` of the window's design).
    DesignForm(QWidget* host, QSize designSize, QPoint origin = {});

    // Makes the control of each row and places it.
    void add(std::initializer_list<FormRow> rows);
    QWidget* add(const FormRow& row);
    template <class W>
    W* add(const FormRow& row)
    {
        return qobject_cast<W*>(add(row));
    }

    // A control the window made itself, kept at `design` like a row's. Its
    // object name, when it has none, becomes `name`.
    template <class W>
    W* place(W* w, const QRect& design, int anchors = FormAnchor::Left | FormAnchor::Top, const char* name = nullptr)
    {
        placeWidget(w, design, anchors, name);
        return w;
    }
    // Moves a placed control's design rectangle (a control that changes
    // place with the window's state).
    void setDesign(QWidget* w, const QRect& design);

    // The control of that object name (a row's or a placed one), or nullptr.
    QWidget* widget(QStringView name) const;
    template <class W>
    W* get(QStringView name) const
    {
        return qobject_cast<W*>(widget(name));
    }

    QWidget* host() const { return m_host; }
    QSize designSize() const { return m_designSize; }
    // The placed controls, in the order they were added.
    QList<QWidget*> controls() const;

    // Places every control for the host's current size (done on each resize
    // of the host).
    void relayout();

    // The tab order along `chain`: each control before the next.
    static void tabOrder(std::initializer_list<QWidget*> chain);
    static void tabOrder(std::span<QWidget* const> chain);

    // The form of a window (or of one of its widgets' forms: the first one
    // found below `window`), or nullptr.
    static DesignForm* of(const QWidget* window, QStringView hostName = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect design;
        int anchors;
    };
    void placeWidget(QWidget* w, const QRect& design, int anchors, const char* name);
    QRect rectFor(const Placed& p, int dw, int dh) const;

    QWidget* m_host;
    QSize m_designSize;
    QPoint m_origin;
    QList<Placed> m_placed;
    QHash<QString, QPointer<QWidget>> m_byName;
};
