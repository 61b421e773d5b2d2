// The table editor's work without a window: which tables it touches, its sort
// rules, inserting and deleting rows, names that are not plain words, and the
// export and import of every table as text files that read back the same.
// Built with the checked standard library, so a sort with a comparator that is
// no strict order fails here.

#include "../db/FaultVfs.h"
#include "../db/OtherProgram.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/GlyphCodes.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"
#include "support/CellText.h"
#include "tables/TableEditor.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Runs the query and returns one string per result row, its cells joined by '|'. For example,
// "SELECT ID, Land" over two rows gives {"1|A", "2|B"}. An invalid statement never enters the loop
// and yields an empty list, so a before/after comparison still runs.
QStringList rows(SqlConnection& db, const QString& sql)
{
    QStringList out;
    SqlStatement st = db.prepare(sql);
    while (st.isValid() && st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Gives the marker "<missing>" when the file cannot be opened, so an absent file compares unequal
// to an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The rows of a table as the editor lists them, in ID order.
TableEditor::ExportRows listed(SqlConnection& db, const QString& table)
{
    // The model gets no parent and the test connection. Selecting in ID order makes two listings
    // of the same contents line up row for row. The table name is quoted so names like the one in
    // namesThatAreNoPlainWords work here too.
    SqlTableModel model(nullptr, &db);
    model.setTable(table);
    model.select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(DbSchema::quoteIdentifier(table)));
    // Bundles the table name, the model's headings and its row reading into the form exportToFile
    // takes.
    return TableEditor::ExportRows {table, model.headings(), model.rowReading()};
}

// Their cells.
QList<QStringList> cellsOf(SqlConnection& db, const TableEditor::ExportRows& rows)
{
    QList<QStringList> out;
    // The read takes an atomic flag as its third argument; this one stays false throughout.
    const std::atomic<bool> never {false};
    rows.rows.read(
        db,
        [&](const SqlTableModel::RowReading::Cells& cells) {
            QStringList texts;
            for (int c = 0; c < cells.size(); ++c)
                texts << cells.text(c);
            out << texts;
            return true;
        },
        never);
    return out;
}

}

// A Qt Test fixture whose private slots run as test functions. A slot named X_data supplies the
// rows that X fetches with QFETCH. Qt Test calls init before and cleanup after every test
// function.
class TestTableEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void popupOffersTheDataTables();
    void protectedTablesAreRefused_data();
    void protectedTablesAreRefused();
    void rowOrder_data();
    void rowOrder();
    void sortOfManyTiesIsAStrictOrder();
    void listOrderIsTheRowOrder_data();
    void listOrderIsTheRowOrder();
    void insertTakesTheNewRowsId();
    void rejectedInsertGivesNoRow();
    void refusedDeleteIsNotCountedAndTheRestGoes();
    void changeTellsATableItCannotRead_data();
    void changeTellsATableItCannotRead();
    void changeAsideWaitsForTheWindowsStatement_data();
    void changeAsideWaitsForTheWindowsStatement();
    void namesThatAreNoPlainWords();
    void exportRefusesWhatWouldNotReadBack_data();
    void exportRefusesWhatWouldNotReadBack();
    void exportAndImportRoundTrip_data();
    void exportAndImportRoundTrip();
    void unwritableFileIsReported();

private:
    // One temporary folder serves all test functions of the object; QTemporaryDir removes it by
    // default when the object goes.
    QTemporaryDir m_dir;
    // Opened anew in init and closed in cleanup, so no test sees another's connection.
    SqlConnection m_db;
};

void TestTableEditor::init()
{
    QVERIFY(m_dir.isValid());
    // The folder outlives single tests, so the old database file is removed first. Connecting then
    // starts from a new file instead of the previous test's data.
    QFile::remove(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    // The tests below rely on tables such as Orte, GS, users and Variablen being there right after
    // connecting, with users and Variablen already holding rows.
    QVERIFY(m_db.isOpen());
}

void TestTableEditor::cleanup()
{
    // Closing here frees the file before the next init removes it.
    m_db.close();
}

void TestTableEditor::popupOffersTheDataTables()
{
    // popupTables returns an optional; value_or turns a failure into an empty list, which then
    // fails the comparison. The list is compared in this exact order, and users and Variablen are
    // not in it.
    QCOMPARE(TableEditor::popupTables(m_db).value_or(QStringList()),
        (QStringList {QStringLiteral("Orte"), QStringLiteral("ZeitZonen"), QStringLiteral("GS"), QStringLiteral("GSP"),
            QStringLiteral("Horoskope"), QStringLiteral("Laender"), QStringLiteral("TimeZones")}));
    // A name that is part of "usersVariablen" is not offered either.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE Var (ID Integer PRIMARY KEY, a VarChar)")));
    QVERIFY(!TableEditor::popupTables(m_db).value_or(QStringList()).contains(QStringLiteral("Var")));
}

void TestTableEditor::protectedTablesAreRefused_data()
{
    // Two of the rows differ only in letter case, so the refusal must not hang on how the name is
    // written.
    QTest::addColumn<QString>("table");
    QTest::newRow("users") << QStringLiteral("users");
    QTest::newRow("USERS") << QStringLiteral("USERS");
    QTest::newRow("Variablen") << QStringLiteral("Variablen");
    QTest::newRow("vARIABLEN") << QStringLiteral("vARIABLEN");
}

void TestTableEditor::protectedTablesAreRefused()
{
    QFETCH(QString, table);
    MessageSink::Recorder rec;
    // Both protected tables are snapshotted first. The non-empty check matters: an emptied table
    // compared with an empty snapshot would pass even if a delete had run.
    const QStringList users = rows(m_db, QStringLiteral("SELECT * FROM users"));
    const QStringList variablen = rows(m_db, QStringLiteral("SELECT * FROM Variablen"));
    QVERIFY(!users.isEmpty() && !variablen.isEmpty());

    const QString file = m_dir.filePath(QStringLiteral("out.txt"));
    QFile::remove(file);
    // Each editing entry point must refuse a protected table; deleteRows reports no deleted IDs
    // instead of failing outright.
    QVERIFY(!TableEditor::editableTable(m_db, table));
    QVERIFY(!TableEditor::listQuery(m_db, table));
    QVERIFY(!TableEditor::insertRow(m_db, table, QStringLiteral("ID")));
    QCOMPARE(TableEditor::deleteRows(m_db, table, {1}).deleted, QList<qint64>());
    QVERIFY(!TableEditor::deleteAllRows(m_db, table));
    QVERIFY(!TableEditor::tidyTable(m_db, table));
    // This model has no database and is filled directly with one row, so the export has rows to
    // write without reading the protected table.
    SqlTableModel rowsOfIt;
    rowsOfIt.setRows({{QStringLiteral("1"), QStringLiteral("x")}});
    const TableEditor::ExportRows out {table, {QStringLiteral("ID"), QStringLiteral("name")}, rowsOfIt.rowReading()};
    QVERIFY(!TableEditor::exportToFile(m_db, file, out, true));
    // A refused export leaves no file behind.
    QVERIFY(!QFile::exists(file));
    // An empty file is created so the import fails on the table name, giving UnknownTable, and not
    // on a missing file.
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    QCOMPARE(TableEditor::importFile(m_db, file, table).outcome, Datenbank::ImportOutcome::UnknownTable);

    // Nothing in either protected table changed.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM users")), users);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Variablen")), variablen);
}

void TestTableEditor::rowOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<int>("expected"); // -1, 0, 1; 2 = no rule of its own

    // Six empty cells with only the compared column set, so no other column can decide the order.
    const auto row = [](int column, const QString& text) {
        QStringList cells(6);
        cells[column] = text;
        return cells;
    };
    // A GS row: ID "1", the date in column 1 and the land in column 4.
    const auto gs = [](const QString& date, const QString& land) {
        return QStringList {QStringLiteral("1"), date, QString(), QString(), land};
    };
    // "2" before "10" shows a numeric order; as text "10" would come first.
    QTest::newRow("ID 2 before 10") << "Orte" << 0 << row(0, "2") << row(0, "10") << -1;
    QTest::newRow("ID equal") << "ZeitZonen" << 0 << row(0, "7") << row(0, "7") << 0;
    QTest::newRow("HRecNr 999 before 10000") << "Horoskope" << 1 << row(1, "999") << row(1, "10000") << -1;
    QTest::newRow("HRecNr 12345 after 2346") << "Horoskope" << 1 << row(1, "12345") << row(1, "2346") << 1;
    QTest::newRow("HRecNr equal") << "Horoskope" << 1 << row(1, "42") << row(1, "42") << 0;
    // Negative years: -0500 lies before -0100 although "-05" sorts after "-01" as text.
    QTest::newRow("year -0500 before -0100")
        << "Horoskope" << 4 << row(4, "01.01.-0500") << row(4, "01.01.-0100") << -1;
    // These two rows together place a date marked "jul" between the plain dates 11.03.1500 and
    // 13.03.1500.
    QTest::newRow("11.03.1500 before 12.03.1500 jul")
        << "Horoskope" << 4 << row(4, "11.03.1500") << row(4, "12.03.1500 jul") << -1;
    QTest::newRow("12.03.1500 jul before 13.03.1500")
        << "Horoskope" << 4 << row(4, "12.03.1500 jul") << row(4, "13.03.1500") << -1;
    QTest::newRow("dates equal") << "Horoskope" << 4 << row(4, "05.03.1950") << row(4, "05.03.1950") << 0;
    // Folded, "Emile" against "Erich" is decided by 'm' < 'r', giving -1. Plain code-unit order
    // would put É (U+00C9) after every ASCII letter.
    QTest::newRow("name accents folded") << "Horoskope" << 2 << row(2, "Émile") << row(2, "Erich") << -1;
    QTest::newRow("Horoskope GebZeit: no rule") << "Horoskope" << 5 << row(5, "11:00") << row(5, "12:00") << 2;
    QTest::newRow("GS AT 30/12 before DE 31/01") << "GS" << 1 << gs("30/12", "AT") << gs("31/01", "DE") << -1;
    // 31/01 comes before 01/02 although 31 > 01, so the month weighs before the day.
    QTest::newRow("GS DE 31/01 before DE 01/02") << "GS" << 1 << gs("31/01", "DE") << gs("01/02", "DE") << -1;
    QTest::newRow("GS 15/03 before 02/04") << "GS" << 1 << gs("15/03", "DE") << gs("02/04", "DE") << -1;
    QTest::newRow("GS without slash first") << "GS" << 1 << gs(" ", "DE") << gs("01/01", "DE") << -1;
    // The lands "de" and "DE" do not make the rows differ.
    QTest::newRow("GS equal") << "GS" << 1 << gs("01/01", "de") << gs("01/01", "DE") << 0;
    // As text "15" would come before "9"; the degrees are compared as numbers.
    QTest::newRow("GSP degrees as numbers") << "GSP" << 1 << row(1, "9") << row(1, "15") << -1;
    // Folded, "Ohringen" against "Ohlsdorf" is decided by 'r' > 'l', so the umlaut word comes
    // after: 1.
    QTest::newRow("Orte names") << "Orte" << 1 << row(1, "Öhringen") << row(1, "Ohlsdorf") << 1;
    QTest::newRow("Orte column 2: no rule") << "Orte" << 2 << row(2, "a") << row(2, "b") << 2;
    QTest::newRow("TimeZones: no rule") << "TimeZones" << 1 << row(1, "a") << row(1, "b") << 2;
}

// compareRows gives an optional: empty where the table and column have no rule of their own.
// rowComparator gives an int in all cases, using the rule where there is one.
void TestTableEditor::rowOrder()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(int, expected);
    const auto forward = TableEditor::compareRows(table, column, a, b);
    const auto backward = TableEditor::compareRows(table, column, b, a);
    // In the rows marked 2, a is below b as text ("11:00" < "12:00", "a" < "b"), so a -1 from
    // rowComparator shows that the plain text order is used.
    if (expected == 2) {
        QVERIFY(!forward && !backward);
        // The list's own text order decides.
        QCOMPARE(TableEditor::rowComparator(table)(a, b, column), -1);
        return;
    }
    // Swapping the rows must negate the result; a rule that is not antisymmetric fails here.
    QVERIFY(forward && backward);
    QCOMPARE(*forward, expected);
    QCOMPARE(*backward, -expected);
    QCOMPARE(TableEditor::rowComparator(table)(a, b, column), expected);
}

void TestTableEditor::sortOfManyTiesIsAStrictOrder()
{
    // 1,000 rows drawn from a handful of keys per column.
    QRandomGenerator random(4711);
    // Blank and unreadable dates ("", "x") mixed with real ones test how rows without a date are
    // ranked among the others.
    const QStringList dates {"01.01.1950", "01.01.-0500", "", "12.03.1500 jul", "x"};
    const QStringList gsDates {"01/02", "31/01", " ", ""};
    std::vector<QStringList> data;
    for (int i = 0; i < 1000; ++i) {
        // Row layout: column 0 is one of five IDs, column 1 one of 0, 1000 or 2000, column 2 a
        // name differing only in case or umlaut, column 4 a date, column 5 a GS date, column 6 a
        // land. So nearly every key has many ties.
        data.push_back({QString::number(random.bounded(5)), QString::number(random.bounded(3) * 1000),
            QStringList {"Anna", "Änne", "anna"}.at(random.bounded(3)), QString(), dates.at(random.bounded(5)),
            gsDates.at(random.bounded(4)), QStringList {"DE", "AT"}.at(random.bounded(2))});
    }
    // The cases cover columns with a rule of their own and columns without one (Horoskope 5, Orte
    // 2), so the text fallback is put under the same test.
    const QList<std::pair<QString, int>> cases {{"Horoskope", 0}, {"Horoskope", 1}, {"Horoskope", 2}, {"Horoskope", 4},
        {"Horoskope", 5}, {"Orte", 2}, {"ZeitZonen", 3}};
    for (const auto& [table, column] : cases) {
        const auto compare = TableEditor::rowComparator(table);
        std::vector<QStringList> sorted = data;
        std::stable_sort(sorted.begin(), sorted.end(),
            [&](const QStringList& x, const QStringList& y) { return compare(x, y, column) < 0; });
        // After sorting, no neighbour pair may compare as out of order.
        for (size_t i = 1; i < sorted.size(); ++i)
            QVERIFY2(compare(sorted[i - 1], sorted[i], column) <= 0, qPrintable(table));
    }
    // GS keys come from two columns.
    std::vector<QStringList> gsRows;
    // Rebuilt in the GS layout of rowOrder_data: ID, date in column 1, land in column 4.
    for (const QStringList& r : data)
        gsRows.push_back({r.at(0), r.at(5), QString(), QString(), r.at(6)});
    const auto gs = TableEditor::rowComparator(QStringLiteral("GS"));
    std::stable_sort(
        gsRows.begin(), gsRows.end(), [&](const QStringList& x, const QStringList& y) { return gs(x, y, 1) < 0; });
    for (size_t i = 1; i < gsRows.size(); ++i)
        QVERIFY(gs(gsRows[i - 1], gsRows[i], 1) <= 0);
}

void TestTableEditor::listOrderIsTheRowOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("cells"); // stored in this order, one row each

    // The numbers include duplicates ("2" twice), non-numbers, a blank, a leading space, an
    // exponent and trailing junk, to test how the number key ranks text that is no plain integer.
    const QStringList numbers {"100", "2", "10", "abc", "12.9", "12", "-3", "", " 7", "2", "1e3", "+5x"};
    const QStringList names {"Öhringen", "Ohlsdorf", "ohlsdorf", "Zell", "Ärmel", "", "abc", "Abc", "10", "9"};
    QTest::newRow("Horoskope ID") << "Horoskope" << 0 << numbers;
    QTest::newRow("Horoskope HRecNr") << "Horoskope" << 1 << numbers;
    QTest::newRow("Horoskope NachName") << "Horoskope" << 3 << names;
    QTest::newRow("Horoskope GebDatum") << "Horoskope" << 4
                                        << QStringList {"05.03.1950", "01.01.-0500", "", "12.03.1500 jul", "x",
                                               "11.03.1500", "x", "05.03.1950"};
    // Bodies are texts in the editor ("10,2" before "9,5").
    QTest::newRow("Horoskope So") << "Horoskope" << 20 << QStringList {"9,5", "10,2", "359,9", "0,1", "", "10,2"};
    // "-0" next to "0", a decimal "9.5" and a non-number test the degree key at its edges.
    QTest::newRow("GSP degrees") << "GSP" << 1 << QStringList {"15", "9", "-0", "0", "x", "9.5", "", "15"};
    QTest::newRow("Orte names") << "Orte" << 1 << names;
    QTest::newRow("Orte column 2") << "Orte" << 2 << numbers;
    QTest::newRow("Laender names") << "Laender" << 1 << names;
    QTest::newRow("TimeZones column 1") << "TimeZones" << 1 << numbers;
}

void TestTableEditor::listOrderIsTheRowOrder()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QStringList, cells);
    // The list sorts by keys made once per row; its order is the order of
    // the row rules, ties kept in the order the rows were read.
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM %1").arg(table)));
    // For column 0 the ID itself is the compared cell, so column 1 is filled with 'x' instead;
    // otherwise the named column gets the cell text.
    const QString name = (*DbSchema::columnNames(m_db, table)).value(std::max(column, 1));
    for (int i = 0; i < cells.size(); ++i) {
        SqlStatement st
            = m_db.prepare(column == 0 ? QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, 'x')").arg(table, name)
                                       : QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, ?)").arg(table, name));
        // For the ID column the IDs are computed, not taken from the cells. With 12 cells, k = 12
        // - i runs from 12 down to 1, and k*7%13+1 gives 7, 13, 6, 12, ... Because 7 and 13 share
        // no factor, the result is a shuffle of 2..13 with no repeats.
        QVERIFY(st.bind(1, column == 0 ? qint64(cells.size() - i) * 7 % 13 + 1 : qint64(i + 1)));
        QVERIFY(column == 0 || st.bind(2, cells.at(i)));
        QVERIFY(st.exec());
    }
    // The rows in ID order: the reading order from which the expected order is built.
    const QList<QStringList> stored = cellsOf(m_db, listed(m_db, table));
    // sortRule must give a value for each case in the data, also for Orte column 2 and TimeZones
    // column 1, which have no compareRows rule.
    QVERIFY(TableEditor::sortRule(table, column).has_value());
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SqlTableModel model(nullptr, &m_db);
        model.setTable(table);
        // The list order is set before select, so the model sorts with the editor's keys rather
        // than its own.
        TableEditor::setListOrder(model, table);
        QVERIFY(model.select(QStringLiteral("SELECT * FROM %1").arg(table), {}, column));
        model.sort(column, order);
        // stable_sort keeps tied rows in ID order in both directions. So the descending list is
        // not the ascending one reversed, and a model that merely reversed it would fail on ties.
        QList<QStringList> expected = stored;
        const auto compare = TableEditor::rowComparator(table);
        std::stable_sort(expected.begin(), expected.end(), [&](const QStringList& a, const QStringList& b) {
            const int c = compare(a, b, column);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        QStringList want;
        QStringList got;
        for (int r = 0; r < model.rowCount(); ++r) {
            // Pairing the ID with the cell checks both the order and that each cell stays with its
            // own row. value() gives empty text past the end, so a length difference shows as a
            // mismatch instead of a crash.
            want << expected.value(r).value(0) + QLatin1Char(':') + expected.value(r).value(column);
            got << QString::number(model.id(r)) + QLatin1Char(':') + cellText(model, r, column);
        }
        QCOMPARE(got, want);
    }
}

void TestTableEditor::insertTakesTheNewRowsId()
{
    // The IDs 1, 2, 3 and 5 leave a gap at 4.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO GS (ID, GSDat, GSLand) VALUES (1, '01/01', 'DE'), "
                                     "(2, '02/01', 'DE'), (3, '03/01', 'DE'), (5, '05/01', 'DE')")));
    MessageSink::Recorder rec;
    // The lower-case "gs" still finds the table GS.
    const auto id = TableEditor::insertRow(m_db, QStringLiteral("gs"), QStringLiteral("GSDat"));
    // The new row takes 6, one past the highest ID, not the gap at 4.
    QCOMPARE(id, std::optional<qint64>(6));
    // The new row holds a single blank in the given column (GSDat) and an empty GSLand, hence "
    // |".
    QCOMPARE(
        rows(m_db, QStringLiteral("SELECT GSDat, GSLand FROM GS WHERE ID = 6")), QStringList {QStringLiteral(" |")});
    QCOMPARE(rows(m_db, QStringLiteral("SELECT GSDat FROM GS WHERE ID = 5")), QStringList {QStringLiteral("05/01")});
    // The insert shows no message and leaves no transaction open.
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(!m_db.inTransaction());
}

void TestTableEditor::rejectedInsertGivesNoRow()
{
    MessageSink::Recorder rec;
    // A list sorted on the ID column: the blank is no ID.
    QVERIFY(!TableEditor::insertRow(m_db, QStringLiteral("Orte"), QStringLiteral("ID")));
    // The refusal is shown exactly once, with the database error prefix, and no row is left
    // behind.
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    QVERIFY(rec.shown.first().contains(QStringLiteral("datatype mismatch")));
    QCOMPARE(DbSchema::rowCount(m_db, QStringLiteral("Orte")), 0);
    QVERIFY(!m_db.inTransaction());
}

void TestTableEditor::refusedDeleteIsNotCountedAndTheRestGoes()
{
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B'), (3, 'C'), "
                                     "(4, 'D'), (5, 'E')")));
    // The trigger aborts only the delete of ID 3, so the middle of the three requested deletes
    // fails.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER keep3 BEFORE DELETE ON Laender WHEN old.ID = 3 "
                                     "BEGIN SELECT RAISE(ABORT, 'bleibt'); END")));
    MessageSink::Recorder rec;
    const TableEditor::DeleteResult result = TableEditor::deleteRows(m_db, QStringLiteral("Laender"), {2, 3, 4});
    // The rows before and after the refused one are still deleted; one failure does not undo or
    // stop the others.
    QCOMPARE(result.deleted, (QList<qint64> {2, 4}));
    QCOMPARE(result.failed, 1);
    // One failure gives one message, carrying the trigger's text.
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("bleibt")));
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")),
        (QStringList {QStringLiteral("1|A"), QStringLiteral("3|C"), QStringLiteral("5|E")}));
    Datenbank::Renumbering renumbered;
    // Tidying renumbers the rows 1, 3, 5 to 1, 2, 3 and keeps their order.
    QVERIFY(TableEditor::tidyTable(m_db, QStringLiteral("Laender"), &renumbered));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")),
        (QStringList {QStringLiteral("1|A"), QStringLiteral("2|C"), QStringLiteral("3|E")}));
    // What the tidy step tells of it: each old ID's new one, none for the rows gone.
    QStringList newIds; // of the old IDs 0 .. 6
    // Old IDs 0 to 6 include ones never there (0, 6) and ones deleted (2, 4), so newId's empty
    // answer is tested as well as its mapping.
    for (qint64 id = 0; id <= 6; ++id) {
        const std::optional<qint64> now = renumbered.newId(id);
        newIds << (now ? QString::number(*now) : QStringLiteral("-"));
    }
    QCOMPARE(newIds, (QStringList {"-", "1", "-", "2", "-", "3", "-"}));
}

void TestTableEditor::changeTellsATableItCannotRead_data()
{
    QTest::addColumn<QString>("change"); // the editor's button
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("locked"); // another program holds the file
    // Every button gets two rows: under another program's lock, and on a table that does not
    // exist.
    for (const char* change : {"Löschen!", "Einfügen", "Alle löschen!", "Aufräumen", "Import"}) {
        QTest::addRow("%s, another program's lock", change) << QString::fromUtf8(change) << "Laender" << true;
        // A name not there is no failure, also after one.
        QTest::addRow("%s, a table not there", change) << QString::fromUtf8(change) << "Nirgends" << false;
    }
}

void TestTableEditor::changeTellsATableItCannotRead()
{
    QFETCH(QString, change);
    QFETCH(QString, table);
    QFETCH(bool, locked);
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B')")));
    // Checks the precondition that Nirgends really is missing.
    QVERIFY(!m_db.exec(QStringLiteral("SELECT * FROM Nirgends")));
    // A one-line file named after Laender gives the import something to read.
    const QString importFile = m_dir.filePath(QStringLiteral("Laender.txt"));
    {
        QFile f(importFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("C\n");
    }
    // When the row is locked, this second handle on the same file takes hold of it.
    OtherProgram other(m_db.fileName(), Datenbank::fileKey());
    if (locked)
        QVERIFY(other.write());
    MessageSink::Recorder rec;
    // changed starts true, so the final check passes only if the chosen call itself reports no
    // change.
    bool changed = true;
    if (change == u"Löschen!") {
        const TableEditor::DeleteResult result = TableEditor::deleteRows(m_db, table, {1, 2});
        changed = !result.deleted.isEmpty();
        // Under the lock both requested IDs count as failed; for a missing table, none do.
        QCOMPARE(result.failed, locked ? 2 : 0);
    } else if (change == u"Einfügen") {
        changed = TableEditor::insertRow(m_db, table, QStringLiteral("Land")).has_value();
    } else if (change == u"Alle löschen!") {
        changed = TableEditor::deleteAllRows(m_db, table);
    } else if (change == u"Aufräumen") {
        changed = TableEditor::tidyTable(m_db, table);
    } else {
        const Datenbank::ImportResult result = TableEditor::importFile(m_db, importFile, table);
        changed = result.outcome == Datenbank::ImportOutcome::Imported;
        // A table not there is no failure of the file.
        QCOMPARE(result.outcome,
            locked ? Datenbank::ImportOutcome::Failed : Datenbank::ImportOutcome::UnknownTable);
    }
    QVERIFY(!changed);
    // Told once, in the words of the list's "Löschen" under the same lock.
    QCOMPARE(rec.shown,
        locked
            ? QStringList {QStringLiteral("Database Fehler: 5\n\nDie Datenbank %1 konnte nicht geändert werden: Sie "
                                          "wird gerade von einem anderen Programm benutzt, das sie gesperrt hat. Bitte "
                                          "beenden Sie das andere Programm. Die Änderung wurde nicht gespeichert.")
                               .arg(QDir::toNativeSeparators(m_db.fileName()))}
            : QStringList());
    QVERIFY(!m_db.inTransaction());
    // Once the lock is released, both rows are still there unchanged.
    other.close();
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")),
        (QStringList {QStringLiteral("1|A"), QStringLiteral("2|B")}));
}

void TestTableEditor::changeAsideWaitsForTheWindowsStatement_data()
{
    QTest::addColumn<QString>("change"); // the editor's button
    QTest::addColumn<bool>("abbruch"); // "Abbruch" while it waits, else the statement ends
    QTest::addColumn<QStringList>("stored"); // "ID|Land" of Laender by ID afterwards
    // Laender holds IDs 2 and 5 beforehand.
    const QStringList asBefore {"2|A", "5|B"};
    // Without Abbruch, "Alle löschen!" leaves the table empty and "Aufräumen" renumbers 2 and 5 to
    // 1 and 2.
    QTest::newRow("Alle löschen!, the statement ends") << "Alle löschen!" << false << QStringList {};
    QTest::newRow("Aufräumen, the statement ends") << "Aufräumen" << false << QStringList {"1|A", "2|B"};
    QTest::newRow("Alle löschen!, Abbruch") << "Alle löschen!" << true << asBefore;
    QTest::newRow("Aufräumen, Abbruch") << "Aufräumen" << true << asBefore;
}

void TestTableEditor::changeAsideWaitsForTheWindowsStatement()
{
    QFETCH(QString, change);
    QFETCH(bool, abbruch);
    QFETCH(QStringList, stored);
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (2, 'A'), (5, 'B')")));
    // The window's connection holds the file for a statement under way (a
    // page of a list read as the windows paint while the work runs aside).
    SqlStatement page = m_db.prepare(QStringLiteral("SELECT * FROM Laender"));
    // next() leaves the read under way, so this connection keeps holding the file.
    QVERIFY(page.next());
    // Once the work aside has been kept out by it: the statement ends, or
    // "Abbruch" comes while the statement stays.
    QObject window;
    std::atomic<int> refused {0};
    std::atomic<bool> stopped {false};
    std::atomic<int> triedAfterTheStop {0};
    FaultVfs::Faults faults;
    // Called for each refused lock. Refusals on the window's own thread are ignored, refusals
    // after the stop are counted, and only the first refusal from the work queues a reaction.
    faults.lockRefused = [&](int) {
        if (QThread::currentThread() == window.thread())
            return;
        if (stopped) {
            ++triedAfterTheStop;
            return;
        }
        if (refused++ > 0)
            return;
        QMetaObject::invokeMethod(
            &window,
            [&] {
                // Without Abbruch, the page's statement is ended so its hold on the file goes and
                // the waiting change can proceed.
                if (!abbruch) {
                    page = SqlStatement();
                    return;
                }
                // stopped is set before abortAll, so any later refusal counts as a try after the
                // stop.
                stopped = true;
                LongWork::abortAll();
            },
            Qt::QueuedConnection);
    };
    MessageSink::Recorder rec;
    bool changed = false;
    {
        // The fault layer exists only inside this block, so the checks below run without it.
        const FaultVfs layer(faults);
        if (change == u"Alle löschen!")
            changed = TableEditor::deleteAllRows(m_db, QStringLiteral("Laender"));
        else
            changed = TableEditor::tidyTable(m_db, QStringLiteral("Laender"));
    }
    // Under Abbruch the page still holds its statement; it is ended here before the table is read.
    page = SqlStatement();
    // Waited for the window's statement, not taken for another program's
    // lock; "Abbruch" ended the wait at once, the file tried no more.
    QCOMPARE(refused.load(), 1);
    QCOMPARE(triedAfterTheStop.load(), 0);
    // No message: the wait was not reported as another program's lock.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(changed, !abbruch);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")), stored);
    QVERIFY(!m_db.inTransaction());
}

void TestTableEditor::namesThatAreNoPlainWords()
{
    // The table name holds a double quote, a semicolon and a comment mark; the column name holds
    // an apostrophe.
    const QString table = QStringLiteral("x\"; drop table Orte; --");
    const QString column = QStringLiteral("Ort'Name");
    QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE %1 (ID Integer PRIMARY KEY, %2 VarChar)")
                          .arg(DbSchema::quoteIdentifier(table), DbSchema::quoteIdentifier(column))));
    // A row in Orte is snapshotted, so any name text run as SQL against Orte would show in the
    // final comparison.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Bern')")));
    const QStringList orte = rows(m_db, QStringLiteral("SELECT * FROM Orte"));
    MessageSink::Recorder rec;

    QVERIFY(TableEditor::popupTables(m_db).value_or(QStringList()).contains(table));
    const auto query = TableEditor::listQuery(m_db, table);
    QVERIFY(query);
    const auto id = TableEditor::insertRow(m_db, table, column);
    QVERIFY(id);
    QVERIFY(Datenbank::UpdateCellValue(m_db, table, *id, column, QStringLiteral("O'Brien'); --")));
    // The list query returns only the ID and the one column, with the stored text unchanged.
    QCOMPARE(rows(m_db, *query), QStringList {QStringLiteral("1|O'Brien'); --")});

    TableEditor::ExportRows out = listed(m_db, table);
    const QString file = m_dir.filePath(QStringLiteral("x.txt"));
    QVERIFY(TableEditor::exportToFile(m_db, file, out, true));
    // With one column, the file line is the cell, then a TAB, then the line break; the ID is not
    // written.
    QCOMPARE(readAll(file), QByteArray("O'Brien'); --\t\n"));
    QCOMPARE(TableEditor::importFile(m_db, file, table).outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(TableEditor::deleteRows(m_db, table, {1}).deleted, QList<qint64> {1});
    QVERIFY(TableEditor::deleteAllRows(m_db, table));
    QVERIFY(TableEditor::tidyTable(m_db, table));
    // After import, delete, delete all and tidy, the list query finds no rows, and none of it
    // showed a message.
    QCOMPARE(rows(m_db, *query), QStringList());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Orte")), orte);
}

void TestTableEditor::exportRefusesWhatWouldNotReadBack_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    // TAB, LF and CR are refused in any column; in Kommentar the ¶ sign is refused too, while line
    // breaks there pass.
    QTest::newRow("TAB in Quelle") << "Horoskope"
                                   << "Quelle"
                                   << "Buch\tSeite 3" << true;
    QTest::newRow("line break in OrtName") << "Horoskope"
                                           << "OrtName"
                                           << "Bad\nTölz" << true;
    QTest::newRow("CR in an Orte cell") << "Orte"
                                        << "OrtName"
                                        << "Bad\rTölz" << true;
    QTest::newRow("TAB in Kommentar") << "Horoskope"
                                      << "Kommentar"
                                      << "a\tb" << true;
    QTest::newRow("mark in Kommentar") << "Horoskope"
                                       << "Kommentar"
                                       << "Ende \u00b6 hier" << true;
    QTest::newRow("lines in Kommentar") << "Horoskope"
                                        << "Kommentar"
                                        << "Zeile 1\r\n\nZeile 3" << false;
}

void TestTableEditor::exportRefusesWhatWouldNotReadBack()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    // The row comes from insertRow, so the ID in the message is the one it returned.
    const auto id = TableEditor::insertRow(m_db, table, column);
    QVERIFY(id);
    QVERIFY(Datenbank::UpdateCellValue(m_db, table, *id, column, value));
    MessageSink::Recorder rec;
    const QString file = m_dir.filePath(QStringLiteral("refused.txt"));
    QFile::remove(file);
    // When refused, both the result and the file check are false, so no partial file is left.
    QCOMPARE(TableEditor::exportToFile(m_db, file, listed(m_db, table), true), !refused);
    QCOMPARE(QFile::exists(file), !refused);
    if (refused) {
        // The message names the table, the row's ID and the column.
        QCOMPARE(rec.shown,
            QStringList {QStringLiteral("Export nicht möglich: Tabelle %1, ID %2, Spalte %3 enthält einen Tabulator "
                                        "oder Zeilenumbruch.")
                             .arg(table)
                             .arg(*id)
                             .arg(column)});
    }
}

void TestTableEditor::exportAndImportRoundTrip_data()
{
    QTest::addColumn<QString>("table");
    // The same seven tables that popupOffersTheDataTables expects.
    for (const char* t : {"Orte", "ZeitZonen", "GS", "GSP", "Horoskope", "Laender", "TimeZones"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestTableEditor::exportAndImportRoundTrip()
{
    QFETCH(QString, table);
    const QStringList columns = *DbSchema::columnNames(m_db, table);
    const bool horoskope = table == QLatin1String("Horoskope");
    // For GS and GSP this gives the column of codes; the column right after it holds their glyphs.
    const int code = TableEditor::codeColumn(table);
    // Three rows of distinct texts, quotes and umlauts included; the code
    // column of GS and GSP holds codes and its glyph column their glyphs.
    for (int r = 1; r <= 3; ++r) {
        QStringList names;
        QVariantList values;
        for (int c = 1; c < columns.size(); ++c) {
            // Distinct text per row and column, e.g. row 2, column 3 named X gives X "2" ä'3, with
            // a double quote, an umlaut and an apostrophe.
            QString v = QStringLiteral("%1 \"%2\" ä'%3").arg(columns.at(c)).arg(r).arg(c);
            if (columns.at(c) == QLatin1String("HRecNr"))
                v = QString::number(10 + r);
            else if (columns.at(c) == QLatin1String("dummy"))
                v = QStringLiteral("\u00b6");
            else if (columns.at(c) == QLatin1String("Kommentar") && r == 2)
                v = QStringLiteral("Zeile 1\n\nZeile 3\r\nEnde");
            else if (c == code)
                v = QStringLiteral("1,3A");
            else if (c == code + 1 && code > 0)
                v = Datenbank::HexToPlz(QStringLiteral("1,3A"));
            names << DbSchema::quoteIdentifier(columns.at(c));
            values << v;
        }
        // The ID is left out, so the database assigns it; column names are quoted.
        SqlStatement ins = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(DbSchema::quoteIdentifier(table), names.join(QLatin1Char(',')),
                                                QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (int i = 0; i < values.size(); ++i)
            QVERIFY(ins.bind(i + 1, values.at(i)));
        QVERIFY(ins.exec());
    }
    if (horoskope) {
        // A row added by "Einfügen" has no record end mark until exported.
        const auto id = TableEditor::insertRow(m_db, table, QStringLiteral("VorName"));
        QVERIFY(id);
        QVERIFY(Datenbank::UpdateCellValue(m_db, table, *id, QStringLiteral("HRecNr"), QStringLiteral("77")));
    }
    const TableEditor::ExportRows before = listed(m_db, table);
    const QList<QStringList> beforeCells = cellsOf(m_db, before);

    MessageSink::Recorder rec;
    const QString first = m_dir.filePath(QStringLiteral("first.txt"));
    const QString second = m_dir.filePath(QStringLiteral("second.txt"));
    QVERIFY(TableEditor::exportToFile(m_db, first, before, true));
    // The table is emptied before the import, so the read-back rows are the only rows.
    QVERIFY(TableEditor::deleteAllRows(m_db, table));
    const auto imported = TableEditor::importFile(m_db, first, table);
    QCOMPARE(imported.outcome, Datenbank::ImportOutcome::Imported);
    // The import reports as many records as there were rows.
    QCOMPARE(imported.records, beforeCells.size());
    const TableEditor::ExportRows after = listed(m_db, table);
    const QList<QStringList> afterCells = cellsOf(m_db, after);
    QVERIFY(TableEditor::exportToFile(m_db, second, after, true));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));

    QCOMPARE(afterCells.size(), beforeCells.size());
    for (int r = 0; r < beforeCells.size(); ++r) {
        // The ID column is left out of the comparison; the export file does not carry IDs.
        QStringList expected = beforeCells.at(r).mid(1);
        QStringList got = afterCells.at(r).mid(1);
        // After the import, the dummy column holds ¶ in every row, including the one added by
        // insertRow, which had none before.
        if (horoskope)
            expected[columns.indexOf(QStringLiteral("dummy")) - 1] = QStringLiteral("\u00b6");
        QCOMPARE(got, expected);
    }
    // Exporting the read-back rows gives the same bytes as the first export.
    QCOMPARE(readAll(second), readAll(first));
    // After the Orte round trip, the database state still reports no fault.
    if (table == QLatin1String("Orte"))
        QVERIFY(Datenbank::state().DBisOk);
}

void TestTableEditor::unwritableFileIsReported()
{
    MessageSink::Recorder rec;
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/Orte.txt"));
    // The folder does not exist, so the file cannot be created; the export returns false.
    QVERIFY(!TableEditor::exportToFile(m_db, path, listed(m_db, QStringLiteral("Orte")), true));
    // The message gives the full path and says that the folder is missing.
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Das Textfile kann nicht erstellt werden: ") + path
            + QStringLiteral("\n\nDen Ordner gibt es nicht mehr.")});
}

// Runs the tests with a core application and no GUI. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestTableEditor)
#include "tst_tableeditor.moc"
