/*
 * The print settings window. The preset combo lists prtModi rows, and each row stores a name, the
 * frame flag, the canvas x and y and the scale text. Choosing a row moves and sizes the preview
 * canvas, writes the row back and saves the preferences. Each action first calls pageReady, which
 * composes a due page or, when that fails, closes the window and so ends the print. startJob is
 * the entry point from the print opener and delays the first placement until the preview has
 * painted.
 */
#include "print/ui/Wraster.h"

#include "app/AppContext.h"
#include "app/PrefKeys.h"
#include "app/ui/DesignForm.h"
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
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QValidator>

namespace {

// Refuses "#", TAB and line ends in a preset name.
class PresetNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Invalid rather than Intermediate, so a keystroke that would make a bad name is dropped
        // outright.
        return PrintPresets::isValidName(input) ? Acceptable : Invalid;
    }
};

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
    // Labels left of their control; "Abbruch" and "Drucken" in the bottom row.
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(300, 216));
    form->add({
        {"Label4", FormKind::Label, QStringLiteral("Positionierung : "), {12, 20, 114, 22}},
        {"DruckPrefs", FormKind::ComboBox, QString(), {132, 20, 156, 22}},
        {"Label3", FormKind::Label, QStringLiteral("Skalierung in % : "), {12, 58, 114, 22}},
        {"pagescale", FormKind::LineEdit, QString(), {132, 58, 36, 22}},
        {"BtnTakePrefs", FormKind::Button, QStringLiteral("Vorschau"), {208, 58, 80, 22}},
        {"Separator1", FormKind::Separator, QString(), {12, 96, 276, 3}},
        {"Label6", FormKind::Label, QStringLiteral("Wiederherstellen : "), {12, 115, 114, 22}},
        {"BtnPBReset", FormKind::Button, QStringLiteral("Reset All"), {208, 115, 80, 22}},
        {"Separator2", FormKind::Separator, QString(), {12, 153, 276, 3}},
        {"BtnPBCancel", FormKind::Button, QStringLiteral("Abbruch"), {12, 172, 114, 22}},
        {"BtnPrint", FormKind::Button, QStringLiteral("Drucken..."), {208, 172, 80, 22}},
    });
    m_DruckPrefs = form->get<QComboBox>(u"DruckPrefs");
    m_DruckPrefs->setEditable(true);
    // NoInsert keeps a typed name out of the list; writeEntry uses it as the new name of the
    // current row.
    m_DruckPrefs->setInsertPolicy(QComboBox::NoInsert);
    m_DruckPrefs->setValidator(new PresetNameValidator(m_DruckPrefs));
    m_pagescale = form->get<QLineEdit>(u"pagescale");
    auto* take = form->get<QPushButton>(u"BtnTakePrefs");
    take->setToolTip(QStringLiteral("Änderungen übernehmen"));
    m_BtnPBReset = form->get<QPushButton>(u"BtnPBReset");
    m_BtnPBReset->setToolTip(QStringLiteral("stellt die Druckereinstellungen aus Positionierung wieder her"));
    auto* cancel = form->get<QPushButton>(u"BtnPBCancel");
    m_BtnPrint = form->get<QPushButton>(u"BtnPrint");
    m_BtnPrint->setDefault(true);
    DesignForm::tabOrder({m_DruckPrefs, m_pagescale, take, m_BtnPBReset, cancel, m_BtnPrint});

    // fillPresetList blocks signals while refilling, so only a user's choice or a later
    // setCurrentIndex reaches DruckPrefs_Change.
    connect(m_DruckPrefs, &QComboBox::currentIndexChanged, this, [this] { DruckPrefs_Change(); });
    // A changed page scale is seen in the preview before it can be printed.
    connect(m_pagescale, &QLineEdit::textChanged, this, [this] { m_BtnPrint->setEnabled(false); });
    connect(take, &QPushButton::clicked, this, &Wraster::BtnTakePrefs_Action);
    connect(m_BtnPBReset, &QPushButton::clicked, this, &Wraster::BtnPBReset_Action);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_BtnPrint, &QPushButton::clicked, this, &Wraster::BtnPrint_Action);
    setDialogKeys(true);
    paintWindowColour(area);
    setFixedSize(300, 216);
}

void Wraster::showEvent(QShowEvent* event)
{
    // Done once per window. The frame flag is saved in tmp_ans and restored by closeEvent; the
    // scale field starts from prevscale, which closeEvent stores.
    if (!m_openedOnce) {
        m_openedOnce = true;
        m1().print.tmp_ans = m1().display.Flg_SetRahmen;
        m_BtnPrint->setText(QStringLiteral("Drucken"));
        m_pagescale->setText(m1().sizes.prevscale);
    }
    AppWindow::showEvent(event);
}

void Wraster::startJob()
{
    fillPresetList();
    PrintSession& session = PrintSession::instance();
    // A job that came with pictures needs no composing, so placing starts at once.
    if (!session.pageDue()) {
        placeStart();
        return;
    }
    auto* preview = m_ctx.windows->find<Vorschau>(WindowSlot::Vorschau);
    if (!preview)
        preview = qobject_cast<Vorschau*>(m_ctx.windows->open(WindowSlot::Vorschau));
    if (!preview)
        return;
    const quint64 job = session.jobNumber();
    preview->afterPaint([self = QPointer<Wraster>(this), job] {
        PrintSession& s = PrintSession::instance();
        // The step is dropped if the window is gone, another job has started, or something else
        // (such as a button's pageReady) has already composed the page.
        if (!self || s.jobNumber() != job || !s.pageDue())
            return;
        if (self->pageReady())
            self->placeStart();
    });
}

void Wraster::placeStart()
{
    {
        // While this is set, recompose skips composing again the page that pageReady has just
        // produced; the rollback resets the flag at the end of the block.
        const QScopedValueRollback placing(m_placingStart, true);
        DruckPrefs_Change();
    }
    // A scale of the printing window's own: shown and printable at once, the
    // preset keeps its scale.
    const QString scale = PrintSession::instance().job.pageScale;
    if (scale.isEmpty())
        return;
    m_pagescale->setText(scale);
    if (PageCanvas* c = canvas())
        sizeCanvas(c);
    // Setting the text above disabled printing through textChanged; the job's own scale is shown
    // at once, so printing is enabled again.
    m_BtnPrint->setEnabled(true);
}

bool Wraster::pageReady()
{
    PrintSession& session = PrintSession::instance();
    if (!session.pageDue())
        return true;
    if (session.composeDuePage())
        return true;
    // The producer has said why; the print ends.
    close();
    return false;
}

void Wraster::fillPresetList()
{
    const QStringList& list = m1().print.prtModi;
    const QSignalBlocker block(m_DruckPrefs);
    m_DruckPrefs->clear();
    for (const QString& e : list)
        m_DruckPrefs->addItem(PrintPresets::rowText(e));
    // The start row depends on prtMStart and on whether the job is the ephemeris graph.
    m_DruckPrefs->setCurrentIndex(
        PrintPresets::startRow(list, m1().print.prtMStart, PrintSession::instance().isEphemeris()));
}

PageCanvas* Wraster::canvas()
{
    auto* preview = m_ctx.windows->find<Vorschau>(WindowSlot::Vorschau);
    // Not reopened while the print is ending, so a closing print does not bring the preview back.
    if (!preview && !PrintSession::instance().isEnding())
        preview = qobject_cast<Vorschau*>(m_ctx.windows->open(WindowSlot::Vorschau));
    return preview ? preview->Canvas1(0) : nullptr;
}

void Wraster::sizeCanvas(PageCanvas* c)
{
    const QImage small = PrintSession::instance().lastSmallPicture();
    c->resize(PrintPlacement::canvasSize(small.size(), PrintPresets::leadingNumber(m_pagescale->text())));
    c->update();
}

void Wraster::writeEntry(int row, PageCanvas* c)
{
    QStringList& list = m1().print.prtModi;
    QString name = m_DruckPrefs->currentText();
    // A typed name that fails the check keeps the row's own name.
    if (!PrintPresets::isValidName(name))
        name = PrintPresets::rowText(list.value(row));
    // Callers reach this only after checking the row against the list.
    list[row] = PrintPresets::entry(name, m1().display.Flg_SetRahmen, c->x(), c->y(), m_pagescale->text());
}

void Wraster::recompose()
{
    PrintSession& session = PrintSession::instance();
    // Only jobs that ask for it are recomposed, and never during the first placement.
    if (!session.job.recompose || m_placingStart)
        return;
    // The result is ignored; the canvas repaint shows the newest small picture, whatever compose
    // left.
    session.job.compose(m1().sizes.prtscale);
    if (auto* preview = m_ctx.windows->find<Vorschau>(WindowSlot::Vorschau))
        preview->Canvas1(0)->update();
}

void Wraster::DruckPrefs_Change()
{
    if (!pageReady())
        return;
    const int row = m_DruckPrefs->currentIndex();
    QStringList& list = m1().print.prtModi;
    if (!PrintPresets::applies(list, row)) {
        MessageSink::show(QStringLiteral("Es sind keine Elemente in <Positionierung:> (prtmodi). Es werden "
                                         "Basiswerte eingestellt; diese müssen eventuell neu an Ihren Drucker "
                                         "angepasst werden. "));
        // The default list replaces the empty or unusable one, and the page is recomposed; the
        // canvas is not moved.
        list = PrintPresets::defaults();
        recompose();
        return;
    }
    PageCanvas* c = canvas();
    if (!c)
        return;
    const QString e = list.at(row);
    // Fields 3 and 4 hold the canvas position in sheet points and field 5 the scale text.
    c->move(PrintPresets::leadingInt(PrintPresets::field(e, 3)), PrintPresets::leadingInt(PrintPresets::field(e, 4)));
    m_pagescale->setText(PrintPresets::field(e, 5));
    sizeCanvas(c);
    // The row is written back with the typed name and the current frame flag.
    writeEntry(row, c);
    Module1::PrefsSave();
    recompose();
}

void Wraster::BtnTakePrefs_Action()
{
    if (!pageReady())
        return;
    // "Vorschau" shows the current scale in the preview, so printing is allowed again.
    m_BtnPrint->setEnabled(true);
    const int row = m_DruckPrefs->currentIndex();
    const QStringList& list = m1().print.prtModi;
    if (list.isEmpty() || row < 0 || row >= list.size()) {
        MessageSink::show(QStringLiteral("Die Voreinstellungsliste ist leer, bzw nicht vorhanden.\n "
                                         "<Reset All> stellt das Basis-Setup wieder her."));
        m_BtnPBReset->setFocus();
        return;
    }
    PageCanvas* c = canvas();
    if (!c)
        return;
    sizeCanvas(c);
    writeEntry(row, c);
    Module1::PrefsSave();
    // Repaints the combo so it can show the row as written.
    m_DruckPrefs->update();
}

void Wraster::BtnPBReset_Action()
{
    // Only the list and the preferences change; the combo and the canvas stay as they are until
    // the next refill or choice.
    m1().print.prtModi = PrintPresets::resetList();
    Module1::PrefsSave();
}

void Wraster::BtnPrint_Action()
{
    // For example, "75 %" gives 75; text with no leading number gives 0 and the warning.
    const int scale = PrintPresets::leadingInt(m_pagescale->text());
    if (scale <= 0) {
        MessageSink::show(QStringLiteral("Die Skalierung muss größer als 0 sein."), MessageSink::Kind::Warning);
        m_pagescale->setFocus();
        m_pagescale->selectAll();
        return;
    }
    if (!pageReady())
        return;
    PageCanvas* c = canvas();
    if (!c)
        return;
    const PrintJob& job = PrintSession::instance().job;
    // Prints the job's window picture, not the small one, at the canvas position and the typed
    // scale.
    PrintHelpers::Drucken(c->pos(), scale, job.factor, job.pictures.fensterpicture, this);
}

void Wraster::escapePressed()
{
    // Escape closes like "Abbruch", so closeEvent runs.
    close();
}

void Wraster::closeEvent(QCloseEvent* event)
{
    ChartState& st = m1();
    st.sizes.prevscale = m_pagescale->text();
    Module1::PrefsSave();
    st.mode.Flg_Ephem = false;
    // Restores the frame flag saved at the first show, undoing any change made while printing.
    st.display.Flg_SetRahmen = st.print.tmp_ans;
    st.mode.flg_horprt = false;
    // end closes the preview; the preview's closeEvent calls end again, which returns early while
    // the print is ending.
    PrintSession::instance().end(*m_ctx.windows, WindowSlot::Wraster);
    AppWindow::closeEvent(event);
}
