// The list model over a few thousand stored horoscopes, imported from a
// generated table text file: it holds IDs and reads the cells of the rows in
// use a page at a time. Every heading sorts as the list's comparator orders
// the rows, a located ID is shown, an edit is written, and pages dropped and
// read again give the same cells.
#include "DbTestSupport.h"
#include "OtherProgram.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/HoroskopSort.h"
#include "db/SqlTableModel.h"
#include "db/TableImport.h"
#include "db/ui/ListBoxes.h"
#include "support/CellText.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRows = 3000;

// Fields 1 .. 35 of row i (HRecNr .. Flags): names with umlauts, letter case
// and sharp s, dates before Christ, with " jul" and no date at all, numbers
// with comma, point and sign, empty cells.
QStringList generatedRow(int i)
{
    static const char* const surnames[] = {"Müller", "Mueller", "Muller", "müller", "Öhler", "Ohm", "Zander", "Ärmel",
        "Abt", "", "de Vries", "Strauß", "Strauss", "Łukasz", "Ångström"};
    static const char* const forenames[] = {"Anna", "anna", "Änne", "Jörg", "Joerg", "Zoë", "Ida", ""};
    QStringList f;
    f << QString::number(i * 7919 % 3001); // HRecNr: each once, not in ID order
    f << QString::fromUtf8(forenames[i % 8]) + (i % 5 == 0 ? QString::number(i % 13) : QString());
    f << QString::fromUtf8(surnames[i % 15]);
    QString date = QStringLiteral("%1.%2.%3")
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i % 41 * 97 - 1500);
    if (i % 7 == 0)
        date += QStringLiteral(" jul");
    if (i % 53 == 0)
        date = i % 2 ? QStringLiteral("unbekannt") : QString();
    f << date << QStringLiteral("%1:%2:00").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    f << QString::fromUtf8(i % 3 ? "Bad Tölz" : (i % 2 ? "Passau" : "Öhringen"));
    f << QStringLiteral("48.03.25  N") << QStringLiteral("012.14.16  O") << QStringLiteral("DE")
      << QStringLiteral("CET -1") << QString::number(i % 2) << QStringLiteral("Radix");
    for (int k = 1; k <= 17; ++k) {
        const int degree = (i * 31 + k * 17) % 360;
        f << (i % 11 == k ? QString() : QStringLiteral("%1%2%3").arg(degree).arg(k % 2 ? u',' : u'.').arg(i % 1000))
                + (k > 6 && i % 9 == 0 ? QStringLiteral("R") : QString());
    }
    f << QString::number(i % 5 - 2) << QStringLiteral("Europe/Berlin") << QStringLiteral("2436966,0208333")
      << QStringLiteral("Kommentar %1").arg(i) << QString(QChar(0x00B6)) << QString::number(i % 17 - 8);
    return f;
}

}

class TestListPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyHeadingSorts_data();
    void everyHeadingSorts();
    void locatedIdIsShown();
    void editIsWrittenAndReadAgain();
    void droppedPagesReadTheSameCells();
    void pageNotReadIsReadOnceTheFileIsFree();
    void refreshHandsOverTheRowsOnScreen();

private:
    // Every row as the table holds it, in ID order.
    QList<QStringList> storedRows() const;
    void listAll(SqlTableModel& model);

    QTemporaryDir m_dir;
};

void TestListPages::initTestCase()
{
    MessageSink::Recorder quiet;
    ProgressCapture progress;
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("liste.sdb")));
    QVERIFY(Datenbank::DuvirOV().isOpen());
    QFile text(m_dir.filePath(QStringLiteral("Horoskope.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    for (int i = 1; i <= kRows; ++i)
        text.write(generatedRow(i).join(QLatin1Char('\t')).toUtf8() + "\r\n");
    text.close();
    const auto result = Datenbank::ImportTxt2Table(Datenbank::DuvirOV(), text.fileName(), QStringLiteral("Horoskope"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(result.records, kRows);
}

void TestListPages::cleanupTestCase()
{
    Datenbank::DuvirOV().close();
}

QList<QStringList> TestListPages::storedRows() const
{
    QList<QStringList> out;
    SqlStatement st = Datenbank::DuvirOV().prepare(QStringLiteral("SELECT * FROM Horoskope ORDER BY ID"));
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.text(c);
        out << cells;
    }
    return out;
}

void TestListPages::listAll(SqlTableModel& model)
{
    model.setTable(QStringLiteral("Horoskope"));
    model.setSortRules(HoroskopSort::listRule);
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Horoskope")));
    QVERIFY(model.readsOnDemand());
    QCOMPARE(model.rowCount(), kRows);
}

void TestListPages::everyHeadingSorts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("aside");
    const QStringList headings = DbSchema::horoskopeColumns();
    for (int c = 0; c < headings.size(); ++c) {
        QTest::addRow("%s ascending", qPrintable(headings.at(c))) << c << Qt::AscendingOrder << false;
        QTest::addRow("%s descending", qPrintable(headings.at(c))) << c << Qt::DescendingOrder << false;
    }
    // Read and sorted on a thread of their own: the same order. One column
    // of each rule (number, whole number, name, date, position).
    for (const int c : {0, 1, 3, 4, 18}) {
        QTest::addRow("%s ascending, aside", qPrintable(headings.at(c))) << c << Qt::AscendingOrder << true;
        QTest::addRow("%s descending, aside", qPrintable(headings.at(c))) << c << Qt::DescendingOrder << true;
    }
}

void TestListPages::everyHeadingSorts()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, aside);
    SqlTableModel model;
    model.setReadsAside(aside);
    listAll(model);
    model.sort(column, order);

    // The order the list's comparator gives the rows listed in ID order.
    QList<QStringList> expected = storedRows();
    const SqlTableModel::Comparator compare = HoroskopSort::listComparator();
    std::stable_sort(expected.begin(), expected.end(), [&](const QStringList& a, const QStringList& b) {
        const int c = compare(a.at(column), b.at(column), column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<qint64> expectedIds;
    QList<qint64> ids;
    for (int r = 0; r < kRows; ++r) {
        expectedIds << expected.at(r).at(0).toLongLong();
        ids << model.id(r);
    }
    QCOMPARE(ids, expectedIds);

    // The same with the keys read along with the IDs.
    SqlTableModel along;
    along.setReadsAside(aside);
    along.setTable(QStringLiteral("Horoskope"));
    along.setSortRules(HoroskopSort::listRule);
    QVERIFY(along.select(QStringLiteral("SELECT * FROM Horoskope"), {}, column));
    along.sort(column, order);
    QList<qint64> alongIds;
    for (int r = 0; r < kRows; ++r)
        alongIds << along.id(r);
    QCOMPARE(alongIds, expectedIds);
    // A sort reads no cells: the cells of a row come with its page.
    QCOMPARE(model.pagesHeld(), 0);
    QCOMPARE(cellText(model, kRows - 1, column), expected.last().at(column));
    QCOMPARE(model.pagesHeld(), 1);
}

void TestListPages::locatedIdIsShown()
{
    QTableView list;
    list.resize(600, 300);
    list.show();
    Datenbank::PopulateListBox1(&list, QStringLiteral("Horoskope"), QStringLiteral("SELECT * FROM Horoskope"), 3);
    SqlTableModel* model = Datenbank::listModel(&list);
    QVERIFY(model->readsOnDemand());
    QCOMPARE(model->rowCount(), kRows);
    for (const qint64 id : {qint64(1777), qint64(2), qint64(kRows)}) {
        const int row = Datenbank::LocateIDinListe(&list, id);
        QVERIFY(row >= 0);
        QCOMPARE(model->id(row), id);
        QCOMPARE(cellText(model, row, 0), QString::number(id));
        QCOMPARE(cellText(model, row, 3), generatedRow(int(id)).at(2));
        // Scrolled to the top of the list's window.
        QCOMPARE(list.rowAt(0), row);
        QVERIFY(list.viewport()->rect().intersects(list.visualRect(model->index(row, 3))));
    }
    QVERIFY(model->pagesHeld() <= SqlTableModel::kPagesKept);

    // A column visited (the places window's look-up reads names so) gives
    // every row's cell once, with the row's index in list order.
    QList<int> visits(kRows, 0);
    bool cellsOfTheirRows = true;
    model->visitColumn(0, [&](int row, const QString& text) {
        if (row < 0 || row >= kRows) {
            cellsOfTheirRows = false;
            return;
        }
        ++visits[row];
        cellsOfTheirRows = cellsOfTheirRows && text == QString::number(model->id(row));
    });
    QVERIFY(cellsOfTheirRows);
    QCOMPARE(visits, QList<int>(kRows, 1));
}

void TestListPages::editIsWrittenAndReadAgain()
{
    SqlTableModel model;
    listAll(model);
    model.sort(3);
    const int row = 2345;
    const qint64 id = model.id(row);
    const QString before = cellText(model, row, 6);
    QVERIFY(model.setData(model.index(row, 6), QStringLiteral("Wasserburg am Inn")));
    QCOMPARE(cellText(model, row, 6), QStringLiteral("Wasserburg am Inn"));
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Horoskope WHERE ID = %1").arg(id)),
        QStringLiteral("Wasserburg am Inn"));
    model.dropPages();
    QCOMPARE(cellText(model, row, 6), QStringLiteral("Wasserburg am Inn"));
    QCOMPARE(model.id(row), id);
    // A sort by the edited column sees the new value.
    model.sort(6, Qt::DescendingOrder);
    QCOMPARE(model.id(0), id);
    QVERIFY(model.setData(model.index(0, 6), before));
}

void TestListPages::droppedPagesReadTheSameCells()
{
    SqlTableModel model;
    listAll(model);
    model.sort(4);
    QList<QStringList> first;
    int mostPages = 0;
    for (int r = 0; r < kRows; ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c)).toString();
        first << cells;
        mostPages = std::max(mostPages, model.pagesHeld());
    }
    // Pages out of use were let go on the way down.
    QCOMPARE(mostPages, SqlTableModel::kPagesKept);
    model.dropPages();
    QCOMPARE(model.pagesHeld(), 0);
    for (int r = kRows - 1; r >= 0; r -= 97) {
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(cellText(model, r, c), first.at(r).at(c));
    }
    // And the cells are the table's.
    QList<QStringList> stored = storedRows();
    std::sort(first.begin(), first.end(), [](const QStringList& a, const QStringList& b) {
        return a.at(0).toLongLong() < b.at(0).toLongLong();
    });
    QCOMPARE(first, stored);
}

QTEST_MAIN(TestListPages)
void TestListPages::pageNotReadIsReadOnceTheFileIsFree()
{
    // One page more than the model keeps.
    SqlConnection& db = Datenbank::DuvirOV();
    const int rows = (SqlTableModel::kPagesKept + 1) * SqlTableModel::kPageRows;
    QVERIFY(insertNumbered(db, kRows + 1, rows,
        QStringLiteral("INSERT INTO Horoskope (ID, HRecNr, NachName) SELECT i, i, printf('Zeile %d', i) FROM k")));
    const auto extraRowsGo = qScopeGuard(
        [&db] { db.exec(QStringLiteral("DELETE FROM Horoskope WHERE ID > %1").arg(kRows)); });
    SqlTableModel model;
    model.setTable(QStringLiteral("Horoskope"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Horoskope")));
    QCOMPARE(model.rowCount(), rows);
    // As many pages held as are kept, a row of each read.
    QStringList held;
    for (int page = 0; page < SqlTableModel::kPagesKept; ++page)
        held << cellText(model, page * SqlTableModel::kPageRows, 3);
    QCOMPARE(model.pagesHeld(), SqlTableModel::kPagesKept);
    const int unread = rows - 5;
    OtherProgram other(Datenbank::DuvirOV().source());
    QVERIFY(other.write());
    MessageSink::Recorder rec;
    QSignalSpy shown(&model, &QAbstractItemModel::dataChanged);
    // A row of a page not held: empty, told once (not inside the paint that
    // asked), and no page held before let go of for it.
    QCOMPARE(model.data(model.index(unread, 3)).toString(), QString());
    QCOMPARE(model.data(model.index(unread + 1, 3)).toString(), QString());
    QVERIFY(rec.shown.isEmpty());
    QTRY_COMPARE(rec.shown, QStringList {notReadText(Datenbank::DuvirOV().fileName())});
    QCOMPARE(model.pagesHeld(), SqlTableModel::kPagesKept);
    for (int page = 0; page < SqlTableModel::kPagesKept; ++page)
        QCOMPARE(cellText(model, page * SqlTableModel::kPageRows, 3), held.at(page));
    // The other program gone, the page is read and shown without being asked.
    other.letGo();
    QTRY_COMPARE(shown.size(), 1);
    const QModelIndex first = shown.first().at(0).value<QModelIndex>();
    const QModelIndex last = shown.first().at(1).value<QModelIndex>();
    QVERIFY(first.row() <= unread && unread <= last.row());
    QCOMPARE(cellText(model, unread, 3), QStringLiteral("Zeile %1").arg(model.id(unread)));
    QCOMPARE(rec.shown.size(), 1);
}

void TestListPages::refreshHandsOverTheRowsOnScreen()
{
    SqlConnection& db = Datenbank::DuvirOV();
    SqlTableModel model;
    model.setReadsAside(true);
    listAll(model);
    // Rows on screen: the first page and one further down.
    const int further = 17 * SqlTableModel::kPageRows + 3;
    QCOMPARE(cellText(model, 0, 3), generatedRow(int(model.id(0))).at(2));
    QCOMPARE(cellText(model, further, 3), generatedRow(int(model.id(further))).at(2));
    // A chart stored elsewhere; another program takes the file as the list
    // hands over the rows it read again.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Horoskope (ID, HRecNr, NachName) VALUES (%1, 1, 'Neu')").arg(kRows + 1)));
    const auto extraRowGo
        = qScopeGuard([&db] { db.exec(QStringLiteral("DELETE FROM Horoskope WHERE ID > %1").arg(kRows)); });
    OtherProgram other(db.source());
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, &model, [&other] { QVERIFY(other.write()); });
    MessageSink::Recorder rec;
    QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
    QVERIFY(model.refresh());
    QTRY_COMPARE(refreshed.size(), 1);
    QCOMPARE(refreshed.first().at(0).toBool(), true);
    QCOMPARE(model.rowCount(), kRows + 1);
    // Their cells came with the rows: shown under the lock, nothing to tell.
    QCOMPARE(cellText(model, 0, 3), generatedRow(int(model.id(0))).at(2));
    QCOMPARE(cellText(model, further, 3), generatedRow(int(model.id(further))).at(2));
    QVERIFY(!model.rowsUnread());
    QCoreApplication::processEvents();
    QVERIFY(rec.shown.isEmpty());
    other.letGo();
}

#include "tst_listpages.moc"
