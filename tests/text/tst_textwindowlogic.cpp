// The plain parts of the text windows: the comment header, the names of saved
// styled texts, the atomic write, where printed text goes and the text sink.

#include "core/ChartState.h"
#include "text/CommentHeader.h"
#include "text/PageFormat.h"
#include "text/TextFiles.h"
#include "text/TextSink.h"

#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

class TstTextWindowLogic : public QObject {
    Q_OBJECT
private slots:
    void commentHeader();
    void savedNames_data();
    void savedNames();
    void rtfStart_data();
    void rtfStart();
    void atomicWrite();
    void textBlock_data();
    void textBlock();
    void textSink();
};

void TstTextWindowLogic::commentHeader()
{
    EingRecord e;
    e[EingField::VorName] = QStringLiteral("Vor ");
    e[EingField::NachName] = QStringLiteral("Nach  ");
    e[EingField::GebDatum] = QStringLiteral("24.12.1985");
    e[EingField::GebZeit] = QStringLiteral("06:15:00");
    e[EingField::Land] = QStringLiteral("A");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtLaenge] = QStringLiteral("16.22.00  O");
    e[EingField::OrtBreite] = QStringLiteral("48.13.00  N");
    e[EingField::HTitel] = QStringLiteral("Radix");
    QCOMPARE(CommentHeader::forEntry(e),
        QStringLiteral("Vor Nach\n24.12.1985\n06:15:00\nA, MEZ -1\nWien, 16.22.00  O, 48.13.00  N\nRadix\n\n"));
}

void TstTextWindowLogic::savedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rtfName");
    QTest::addColumn<bool>("namesRtf");
    QTest::newRow("two dots") << "Mars.Venus.txt" << "Mars.rtf" << false;
    QTest::newRow("rtf") << "Brief.rtf" << "Brief.rtf" << true;
    QTest::newRow("rtf in capitals") << "Brief.RTF" << "Brief.rtf" << true;
    QTest::newRow("no dot") << "Vendrakollo: Textfenster" << "Vendrakollo: Textfenster.rtf" << false;
    QTest::newRow("rtf second of three") << "a.rtf.txt" << "a.rtf" << true;
}

void TstTextWindowLogic::savedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, rtfName);
    QFETCH(bool, namesRtf);
    QCOMPARE(TextFiles::rtfName(name), rtfName);
    QCOMPARE(TextFiles::namesRtf(name), namesRtf);
}

void TstTextWindowLogic::rtfStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf") << "{\\rtf1\\ansi x}" << true;
    QTest::newRow("capitals") << "{\\RTF1 x}" << true;
    QTest::newRow("plain") << "Sonne" << false;
    QTest::newRow("blank first") << " {\\rtf1}" << false;
    QTest::newRow("empty") << "" << false;
}

void TstTextWindowLogic::rtfStart()
{
    QFETCH(QString, text);
    QFETCH(bool, rtf);
    QCOMPARE(TextFiles::beginsWithRtf(text), rtf);
}

void TstTextWindowLogic::atomicWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("a.txt");
    QString error;
    QVERIFY(TextFiles::writeAtomically(path, "alt", &error));
    QVERIFY(TextFiles::writeAtomically(path, "neu", &error));
    QCOMPARE(TextFiles::readText(path).value_or(QString()), QStringLiteral("neu"));

    // A folder that is gone: refused with a reason, even for root.
    QVERIFY(!TextFiles::writeAtomically(dir.filePath("weg/a.txt"), "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!TextFiles::readText(dir.filePath("weg/a.txt"), &error).has_value());
    QVERIFY(!error.isEmpty());
}

void TstTextWindowLogic::textBlock_data()
{
    QTest::addColumn<bool>("withSetup");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QRectF>("block");
    QTest::newRow("no setup") << false << QSizeF() << QMarginsF() << QRectF(36, 36, 528, 744);
    // A printable area of 612 x 792 at (0, 0): a page of 576 x 756.
    QTest::newRow("612 x 792 printable") << true << QSizeF(612, 792) << QMarginsF() << QRectF(36, 36, 528, 708);
    QTest::newRow("margins move the block") << true << QSizeF(612, 812) << QMarginsF(10, 20, 0, 0)
                                            << QRectF(46, 56, 518, 708);
}

void TstTextWindowLogic::textBlock()
{
    QFETCH(bool, withSetup);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(QRectF, block);
    std::optional<QPageLayout> setup;
    if (withSetup)
        setup = QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
            margins, QPageLayout::Point);
    QCOMPARE(PageFormat::textBlock(setup), block);
    const QSizeF onPaper = withSetup ? paper : QSizeF(595, 842);
    const QMarginsF m = PageFormat::marginsFor(onPaper, block);
    QCOMPARE(QRectF(QPointF(m.left(), m.top()), QPointF(onPaper.width() - m.right(), onPaper.height() - m.bottom())),
        block);
}

void TstTextWindowLogic::textSink()
{
    TextSink::setAppender({});
    QVERIFY(!TextSink::append("x"));
    QStringList got;
    TextSink::setAppender([&got](const QString& text) { got << text; });
    QVERIFY(TextSink::append("Transite"));
    QCOMPARE(got, QStringList {"Transite"});
    TextSink::setAppender({});
}

QTEST_GUILESS_MAIN(TstTextWindowLogic)
#include "tst_textwindowlogic.moc"
