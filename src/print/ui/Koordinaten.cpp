#include "print/ui/Koordinaten.h"

#include "core/ChartState.h"
#include "print/PrintPresets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Koordinaten::Koordinaten()
    : AppWindow(WindowSlot::Koordinaten, QString())
{
    setWindowTitle(QStringLiteral("Neue Koordinatenwerte..."));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    auto* label1 = new QLabel(QStringLiteral("X-pos"), area);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Y-pos"), area);
    label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {label1, label2})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditField1 = new QLineEdit(area);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField2 = new QLineEdit(area);
    EditField2->setObjectName(QStringLiteral("EditField2"));
    BtnCancel = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnOk = new QPushButton(QStringLiteral("Übernehmen"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(EditField1, 1, 0);
    grid->addWidget(EditField2, 1, 1);
    grid->addWidget(BtnCancel, 2, 0);
    grid->addWidget(BtnOk, 2, 1);
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnOk, &QPushButton::clicked, this, &Koordinaten::BtnOk_Action);
    setDialogKeys(true);
    paintWindowColour(area);
    setFixedSize(200, 99);
}

void Koordinaten::setPosition(int x, int y)
{
    EditField1->setText(QString::number(x));
    EditField2->setText(QString::number(y));
}

void Koordinaten::escapePressed()
{
    // No button answers Escape.
}

void Koordinaten::BtnOk_Action()
{
    if (objekt) {
        objekt->move(PrintPresets::leadingInt(EditField1->text()), PrintPresets::leadingInt(EditField2->text()));
        objekt->repaint();
    }
    close();
}
