#include "print/ui/Wraster.h"

#include "app/AppContext.h"
#include "app/PrefKeys.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "print/PrintPlacement.h"
#include "print/PrintPresets.h"
#include "print/ui/PageCanvas.h"
#include "print/ui/PrintSession.h"
#include "print/ui/Vorschau.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

namespace {

// Refuses "#", TAB and line ends in a preset name.
class PresetNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return PrintPresets::isValidName(input) ? Acceptable : Invalid;
    }
};

QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}

Wraster::Wraster(AppContext& ctx)
    : AppWindow(WindowSlot::Wraster, QString())
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Druckskalierung"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 10, 12, 10);

    DruckPrefs = new QComboBox(area);
    DruckPrefs->setObjectName(QStringLiteral("DruckPrefs"));
    DruckPrefs->setEditable(true);
    DruckPrefs->setInsertPolicy(QComboBox::NoInsert);
    DruckPrefs->setValidator(new PresetNameValidator(DruckPrefs));
    pagescale = new QLineEdit(area);
    pagescale->setObjectName(QStringLiteral("pagescale"));
    pagescale->setFixedWidth(36);
    BtnTakePrefs = new QPushButton(QStringLiteral("Vorschau"), area);
    BtnTakePrefs->setObjectName(QStringLiteral("BtnTakePrefs"));
    BtnTakePrefs->setToolTip(QStringLiteral("Änderungen übernehmen"));
    BtnPBReset = new QPushButton(QStringLiteral("Reset All"), area);
    BtnPBReset->setObjectName(QStringLiteral("BtnPBReset"));
    BtnPBReset->setToolTip(QStringLiteral("stellt die Druckereinstellungen aus Positionierung wieder her"));
    BtnPBCancel = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnPBCancel->setObjectName(QStringLiteral("BtnPBCancel"));
    BtnPrint = new QPushButton(QStringLiteral("Drucken..."), area);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnPrint->setDefault(true);

    grid->addWidget(label(QStringLiteral("Positionierung : "), area, "Label4"), 0, 0);
    grid->addWidget(DruckPrefs, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Skalierung in % : "), area, "Label3"), 1, 0);
    grid->addWidget(pagescale, 1, 1, Qt::AlignLeft);
    grid->addWidget(BtnTakePrefs, 1, 2);
    grid->addWidget(separator(area, "Separator1"), 2, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("Wiederherstellen : "), area, "Label6"), 3, 0);
    grid->addWidget(BtnPBReset, 3, 2);
    grid->addWidget(separator(area, "Separator2"), 4, 0, 1, 3);
    grid->addWidget(BtnPBCancel, 5, 0);
    grid->addWidget(BtnPrint, 5, 2);
    setTabOrder(DruckPrefs, pagescale);
    setTabOrder(pagescale, BtnTakePrefs);
    setTabOrder(BtnTakePrefs, BtnPBReset);
    setTabOrder(BtnPBReset, BtnPBCancel);
    setTabOrder(BtnPBCancel, BtnPrint);

    connect(DruckPrefs, &QComboBox::currentIndexChanged, this, [this] { DruckPrefs_Change(); });
    // A changed page scale is seen in the preview before it can be printed.
    connect(pagescale, &QLineEdit::textChanged, this, [this] { BtnPrint->setEnabled(false); });
    connect(BtnTakePrefs, &QPushButton::clicked, this, &Wraster::BtnTakePrefs_Action);
    connect(BtnPBReset, &QPushButton::clicked, this, &Wraster::BtnPBReset_Action);
    connect(BtnPBCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnPrint, &QPushButton::clicked, this, &Wraster::BtnPrint_Action);
    setDialogKeys(true);
    paintWindowColour(area);
    setFixedSize(300, 216);
}

void Wraster::showEvent(QShowEvent* event)
{
    if (!m_openedOnce) {
        m_openedOnce = true;
        m1().print.tmp_ans = m1().display.Flg_SetRahmen;
        BtnPrint->setText(QStringLiteral("Drucken"));
        pagescale->setText(m1().sizes.prevscale);
    }
    AppWindow::showEvent(event);
}

void Wraster::startJob()
{
    fillPresetList();
    DruckPrefs_Change();
    // A scale of the printing window's own: shown and printable at once, the
    // preset keeps its scale.
    const QString scale = PrintSession::instance().job.pageScale;
    if (scale.isEmpty())
        return;
    pagescale->setText(scale);
    if (PageCanvas* c = canvas())
        sizeCanvas(c);
    BtnPrint->setEnabled(true);
}

void Wraster::fillPresetList()
{
    const QStringList& list = m1().print.prtModi;
    const QSignalBlocker block(DruckPrefs);
    DruckPrefs->clear();
    for (const QString& e : list)
        DruckPrefs->addItem(PrintPresets::rowText(e));
    DruckPrefs->setCurrentIndex(
        PrintPresets::startRow(list, m1().print.prtMStart, PrintSession::instance().isEphemeris()));
}

PageCanvas* Wraster::canvas()
{
    auto* preview = m_ctx.windows->find<Vorschau>(WindowSlot::Vorschau);
    if (!preview && !PrintSession::instance().isEnding())
        preview = qobject_cast<Vorschau*>(m_ctx.windows->open(WindowSlot::Vorschau));
    return preview ? preview->Canvas1(0) : nullptr;
}

void Wraster::sizeCanvas(PageCanvas* c)
{
    const QImage small = PrintSession::instance().lastSmallPicture();
    c->resize(PrintPlacement::canvasSize(small.size(), PrintPresets::leadingNumber(pagescale->text())));
    c->update();
}

void Wraster::writeEntry(int row, PageCanvas* c)
{
    QStringList& list = m1().print.prtModi;
    QString name = DruckPrefs->currentText();
    if (!PrintPresets::isValidName(name))
        name = PrintPresets::rowText(list.value(row));
    list[row] = PrintPresets::entry(name, m1().display.Flg_SetRahmen, c->x(), c->y(), pagescale->text());
}

void Wraster::recompose()
{
    PrintSession& session = PrintSession::instance();
    if (!session.job.recompose)
        return;
    session.job.compose(m1().sizes.prtscale);
    if (auto* preview = m_ctx.windows->find<Vorschau>(WindowSlot::Vorschau))
        preview->Canvas1(0)->update();
}

void Wraster::DruckPrefs_Change()
{
    const int row = DruckPrefs->currentIndex();
    QStringList& list = m1().print.prtModi;
    if (!PrintPresets::applies(list, row)) {
        MessageSink::show(QStringLiteral("Es sind keine Elemente in <Positionierung:> (prtmodi). Es werden "
                                         "Basiswerte eingestellt; diese müssen eventuell neu an Ihren Drucker "
                                         "angepasst werden. "));
        list = PrintPresets::defaults();
        recompose();
        return;
    }
    PageCanvas* c = canvas();
    if (!c)
        return;
    const QString e = list.at(row);
    c->move(PrintPresets::leadingInt(PrintPresets::field(e, 3)), PrintPresets::leadingInt(PrintPresets::field(e, 4)));
    pagescale->setText(PrintPresets::field(e, 5));
    sizeCanvas(c);
    writeEntry(row, c);
    Module1::PrefsSave();
    recompose();
}

void Wraster::BtnTakePrefs_Action()
{
    BtnPrint->setEnabled(true);
    const int row = DruckPrefs->currentIndex();
    const QStringList& list = m1().print.prtModi;
    if (list.isEmpty() || row < 0 || row >= list.size()) {
        MessageSink::show(QStringLiteral("Die Voreinstellungsliste ist leer, bzw nicht vorhanden.\n "
                                         "<Reset All> stellt das Basis-Setup wieder her."));
        BtnPBReset->setFocus();
        return;
    }
    PageCanvas* c = canvas();
    if (!c)
        return;
    sizeCanvas(c);
    writeEntry(row, c);
    Module1::PrefsSave();
    DruckPrefs->update();
}

void Wraster::BtnPBReset_Action()
{
    m1().print.prtModi = PrintPresets::resetList();
    Module1::PrefsSave();
}

void Wraster::BtnPrint_Action()
{
    const int scale = PrintPresets::leadingInt(pagescale->text());
    if (scale <= 0) {
        MessageSink::show(QStringLiteral("Die Skalierung muss größer als 0 sein."), MessageSink::Kind::Warning);
        pagescale->setFocus();
        pagescale->selectAll();
        return;
    }
    PageCanvas* c = canvas();
    if (!c)
        return;
    const PrintJob& job = PrintSession::instance().job;
    PrintHelpers::Drucken(c->pos(), scale, job.factor, job.pictures.fensterpicture, this);
}

void Wraster::escapePressed()
{
    close();
}

void Wraster::closeEvent(QCloseEvent* event)
{
    ChartState& st = m1();
    st.sizes.prevscale = pagescale->text();
    Module1::PrefsSave();
    st.mode.Flg_Ephem = false;
    st.display.Flg_SetRahmen = st.print.tmp_ans;
    st.mode.flg_horprt = false;
    PrintSession::instance().end(*m_ctx.windows, WindowSlot::Wraster);
    AppWindow::closeEvent(event);
}
