/*
 * Builds the page position dialog and moves a canvas when the user confirms. The opener shows it,
 * fills both fields through setPosition and hands over the canvas in `objekt`. BtnOk_Action reads
 * the fields back, moves and repaints that canvas and closes the dialog.
 */
#include "print/ui/Koordinaten.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "print/PrintPresets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Koordinaten::Koordinaten()
    : AppWindow(WindowSlot::Koordinaten, QString())
{
    setWindowTitle(QStringLiteral("Neue Koordinatenwerte..."));
    // Application-modal, so the preview and the settings window take no input while the position
    // is being typed.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    // Two columns: X over its field, Y over its field; the buttons below.
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(200, 99));
    form->add({
        {"Label1", FormKind::Label, QStringLiteral("X-pos"), {8, 6, 89, 35}},
        {"Label2", FormKind::Label, QStringLiteral("Y-pos"), {103, 6, 89, 35}},
        {"EditField1", FormKind::LineEdit, QString(), {8, 45, 89, 22}},
        {"EditField2", FormKind::LineEdit, QString(), {103, 45, 89, 22}},
        {"BtnCancel", FormKind::Button, QStringLiteral("Abbruch"), {8, 71, 89, 22}},
        {"BtnOk", FormKind::Button, QStringLiteral("Übernehmen"), {103, 71, 89, 22}},
    });
    for (const char16_t* name : {u"Label1", u"Label2"})
        form->get<QLabel>(name)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_EditField1 = form->get<QLineEdit>(u"EditField1");
    m_EditField2 = form->get<QLineEdit>(u"EditField2");
    auto* ok = form->get<QPushButton>(u"BtnOk");
    ok->setDefault(true);
    connect(form->get<QPushButton>(u"BtnCancel"), &QPushButton::clicked, this, &QWidget::close);
    connect(ok, &QPushButton::clicked, this, &Koordinaten::BtnOk_Action);
    setDialogKeys(true);
    paintWindowColour(area);
    setFixedSize(200, 99);
}

void Koordinaten::setPosition(int x, int y)
{
    m_EditField1->setText(QString::number(x));
    m_EditField2->setText(QString::number(y));
}

// Escape is swallowed here, so only the two buttons and the close box end the dialog.
void Koordinaten::escapePressed()
{
    // No button answers Escape.
}

void Koordinaten::BtnOk_Action()
{
    // `objekt` is a QPointer and reads null once the canvas is destroyed; the dialog then only
    // closes.
    if (objekt) {
        // For example, fields "120px" and "" move the canvas to (120, 0).
        objekt->move(
            PrintPresets::leadingInt(m_EditField1->text()), PrintPresets::leadingInt(m_EditField2->text()));
        // repaint draws at once instead of waiting for a queued update.
        objekt->repaint();
    }
    close();
}
