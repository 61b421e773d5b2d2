// The design form: controls made from rows, found by name, kept to their
// edges when the host is resized, and widened where a caption would be cut.

#include "app/ui/DesignForm.h"
#include "app/ui/TextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace FormAnchor;

class TestDesignForm : public QObject {
    Q_OBJECT
private slots:
    void controlsAreMadeAndFoundByName();
    void anchorsFollowTheHost_data();
    void anchorsFollowTheHost();
    void captionsThatDoNotFitWiden_data();
    void captionsThatDoNotFitWiden();
    void aWindowsFormIsFoundFromTheWindow();
    void columnsGrowToTheirHeadings();
};

void TestDesignForm::controlsAreMadeAndFoundByName()
{
    QWidget host;
    auto* form = new DesignForm(&host, QSize(300, 200));
    // Each row gives a name, kind, caption, design rectangle, and optionally anchors, pixel size
    // and bold. The title row's 14 and true show up as its font.
    form->add({
        {"Titel", FormKind::Label, QStringLiteral("Titel"), {10, 10, 100, 20}, Left | Top, 14, true},
        {"BtnOk", FormKind::Button, QStringLiteral("OK"), {200, 170, 80, 20}, Right | Bottom},
        {"Name", FormKind::LineEdit, QStringLiteral("Name"), {10, 40, 150, 22}},
    });
    auto* ok = form->get<QPushButton>(u"BtnOk");
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->parentWidget(), &host);
    // When the host matches the design size, the design rectangle is used unchanged.
    QCOMPARE(ok->geometry(), QRect(200, 170, 80, 20));
    auto* title = form->get<QLabel>(u"Titel");
    QVERIFY(title);
    QCOMPARE(title->font().pixelSize(), 14);
    QVERIFY(title->font().bold());
    // A line edit takes its caption as placeholder text.
    QCOMPARE(form->get<QLineEdit>(u"Name")->placeholderText(), QStringLiteral("Name"));
    // Another type or an unknown name: nothing.
    QVERIFY(!form->get<QLabel>(u"BtnOk"));
    QVERIFY(!form->widget(u"Gibtsnicht"));

    // A control the window made itself is placed and found the same way.
    auto* own = form->place(new QCheckBox(QStringLiteral("x"), &host), QRect(10, 70, 60, 20), Left | Top, "Eigen");
    QCOMPARE(form->get<QCheckBox>(u"Eigen"), own);
    // Three rows plus the one placed control make four.
    QCOMPARE(form->controls().size(), 4);
}

void TestDesignForm::anchorsFollowTheHost_data()
{
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("expected"); // host grown from 300 × 200 to 400 × 260
    const QRect design(50, 60, 100, 20);
    QTest::newRow("left top stays") << (Left | Top) << design;
    // Growth is 100 wide and 60 high. A right anchor moves x from 50 to 150, left with right
    // widens 100 to 200, a bottom anchor moves y from 60 to 120, and top with bottom grows the
    // height from 20 to 80.
    QTest::newRow("right moves") << (Right | Top) << QRect(150, 60, 100, 20);
    QTest::newRow("left and right grows") << (Left | Right | Top) << QRect(50, 60, 200, 20);
    QTest::newRow("bottom moves") << (Left | Bottom) << QRect(50, 120, 100, 20);
    QTest::newRow("all four grow") << (Left | Top | Right | Bottom) << QRect(50, 60, 200, 80);
    QTest::newRow("right bottom moves") << (Right | Bottom) << QRect(150, 120, 100, 20);
}

void TestDesignForm::anchorsFollowTheHost()
{
    QFETCH(int, anchors);
    QFETCH(QRect, expected);
    QWidget host;
    host.resize(300, 200);
    host.show(); // a hidden widget gets its resize event only when shown
    auto* form = new DesignForm(&host, QSize(300, 200));
    QWidget* w = form->add({"W", FormKind::Widget, QString(), QRect(50, 60, 100, 20), anchors});
    QCOMPARE(w->geometry(), QRect(50, 60, 100, 20));
    host.resize(400, 260);
    QCOMPARE(w->geometry(), expected);
    // Shrinking back restores the design rectangle exactly, so the geometry is computed from the
    // design, not accumulated from earlier resizes.
    host.resize(300, 200);
    QCOMPARE(w->geometry(), QRect(50, 60, 100, 20));
}

void TestDesignForm::captionsThatDoNotFitWiden_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchors");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<bool>("toTheLeft");
    QTest::newRow("label") << int(FormKind::Label) << (Left | Top) << false << false;
    QTest::newRow("right-aligned label") << int(FormKind::Label) << (Left | Top) << true << true;
    QTest::newRow("button kept right") << int(FormKind::Button) << (Right | Top) << false << true;
    QTest::newRow("check box") << int(FormKind::CheckBox) << (Left | Top) << false << false;
    QTest::newRow("radio button") << int(FormKind::RadioButton) << (Left | Top) << false << false;
    QTest::newRow("tool button") << int(FormKind::ToolButton) << (Left | Top) << false << false;
    QTest::newRow("group box") << int(FormKind::GroupBox) << (Left | Top) << false << false;
}

void TestDesignForm::captionsThatDoNotFitWiden()
{
    QFETCH(int, kind);
    QFETCH(int, anchors);
    QFETCH(bool, rightAligned);
    QFETCH(bool, toTheLeft);
    QWidget host;
    host.resize(600, 200);
    auto* form = new DesignForm(&host, QSize(600, 200));
    const QString caption = QStringLiteral("Eine Beschriftung, die nicht passt");
    const QRect design(200, 10, 40, 20);
    // The caption is far wider than the 40-pixel design width; 12 is the pixel size.
    QWidget* w = form->add({"W", FormKind(kind), caption, design, anchors, 12});
    if (auto* label = qobject_cast<QLabel*>(w); label && rightAligned) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Laid out again after the alignment change, because the alignment decides which way the
        // label widens.
        form->relayout();
    }
    const int needed = TextFit::neededWidth(w);
    // The needed width covers at least the text's advance, plus any frame or indicator the control
    // draws.
    QVERIFY2(needed > QFontMetrics(w->font()).horizontalAdvance(caption) - 1, qPrintable(QString::number(needed)));
    QCOMPARE(w->width(), needed);
    // A right-anchored or right-aligned control widens to the left and keeps its right edge; the
    // others keep their left edge.
    if (toTheLeft)
        QCOMPARE(w->geometry().right(), design.right());
    else
        QCOMPARE(w->x(), design.x());

    // A caption that fits keeps the design's width.
    QWidget* small = form->add({"S", FormKind(kind), QStringLiteral("a"), QRect(10, 100, 150, 40), anchors, 12});
    QCOMPARE(small->geometry(), QRect(10, 100, 150, 40));
}

void TestDesignForm::aWindowsFormIsFoundFromTheWindow()
{
    QWidget window;
    auto* pageA = new QWidget(&window);
    pageA->setObjectName(QStringLiteral("SeiteA"));
    auto* pageB = new QWidget(&window);
    pageB->setObjectName(QStringLiteral("SeiteB"));
    auto* formA = new DesignForm(pageA, QSize(100, 100));
    // The third argument is the page's corner (16, 34) in the window's design.
    auto* formB = new DesignForm(pageB, QSize(100, 100), QPoint(16, 34));
    QCOMPARE(DesignForm::of(&window, u"SeiteB"), formB);
    QCOMPARE(DesignForm::of(&window, u"SeiteA"), formA);
    // Without a name, a form of the window is still found.
    QVERIFY(DesignForm::of(&window));
    // A page's rectangles are in the window's design, less the page's corner.
    QWidget* w = formB->add({"W", FormKind::Widget, QString(), QRect(20, 40, 10, 10)});
    // The design point (20, 40) minus the page's corner (16, 34) gives (4, 6).
    QCOMPARE(w->geometry(), QRect(4, 6, 10, 10));
}

void TestDesignForm::columnsGrowToTheirHeadings()
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("HRecNr"), QStringLiteral("A"), QStringLiteral("Versteckt")});
    QTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    QHeaderView* header = view.horizontalHeader();
    // A minimum of 5 lets the 10-pixel sections really start at 10 before they are grown.
    header->setMinimumSectionSize(5);
    header->resizeSection(0, 10);
    header->resizeSection(1, 90);
    header->resizeSection(2, 10);
    header->hideSection(2);
    // Visible columns narrower than their heading plus the sort arrow are widened. Wider and
    // hidden columns keep their size.
    TextFit::growColumnsToHeadings(header);
    // Cut: widened to the heading and the sort arrow; wide enough: kept; hidden: left alone.
    QCOMPARE(header->sectionSize(0), TextFit::headingWidth(header, 0));
    QVERIFY(TextFit::headingWidth(header, 0) > QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("HRecNr")));
    QCOMPARE(header->sectionSize(1), 90);
    QVERIFY(header->isSectionHidden(2));
}

QTEST_MAIN(TestDesignForm)
#include "tst_designform.moc"
