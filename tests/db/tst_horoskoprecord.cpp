/*
 * Exercises the writing of chart rows into the Horoskope table. It covers the number formats of
 * cusps and bodies, inserting under a new record number, and overwriting every row that shares a
 * number. It also checks that a write is refused when rows read earlier have changed, that faults
 * roll back, that a save works from the chart state, and that lookups by number use the HRecNr
 * index. init opens a fresh database file per test, and cleanup closes it together with the
 * DuvirOV connection that two of the tests fill.
 */
#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OtherProgram.h"

#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/HoroskopRecord.h"
#include "db/TableImport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Builds a 23-field entry with apostrophes in the surname and the place, so every write also
// covers quoting; the UTDatum text does not appear in the row that newNumberAddsOverwriteKeepsId
// reads back.
QStringList entry(const QString& vorName, const QString& kommentar)
{
    QStringList e(23);
    e[EingField::Art] = QStringLiteral("13");
    e[EingField::VorName] = vorName;
    e[EingField::NachName] = QStringLiteral("O'Hara");
    e[EingField::GebDatum] = QStringLiteral("01.02.1960");
    e[EingField::GebZeit] = QStringLiteral("12:30:00");
    e[EingField::OrtName] = QStringLiteral("L'Aquila");
    e[EingField::OrtBreite] = QStringLiteral("42.21.00  N");
    e[EingField::UTDatum] = QStringLiteral("nicht gespeichert");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00  O");
    e[EingField::Land] = QStringLiteral("IT");
    e[EingField::ZZ] = QStringLiteral("CET -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::JulDatum] = QStringLiteral("2436966,0208333");
    e[EingField::Quelle] = QStringLiteral("Europe/Rome");
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::Kommentar] = kommentar;
    return e;
}

// The lines of the query plan of a statement (its parameters unbound).
QStringList queryPlan(SqlConnection& db, const QString& sql)
{
    QStringList lines;
    // Column 3 of each EXPLAIN QUERY PLAN row is its detail text, such as a SCAN or SEARCH line
    // that may name an index.
    SqlStatement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (st.next())
        lines << st.text(3);
    return lines;
}

// The kind of lookup by record number that byNumberStatements runs; Q_DECLARE_METATYPE below lets
// it serve as a data column.
enum class ByNumber { Highest, Names, WriteNew, WriteOver, ImportOver };

}

Q_DECLARE_METATYPE(ByNumber)

class TestHoroskopRecord : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numberPatterns_data();
    void numberPatterns();
    void newNumberAddsOverwriteKeepsId();
    void sharedNumberOverwritesBoth();
    void overwriteByIdChecksTheRows_data();
    void overwriteByIdChecksTheRows();
    void failedWriteRollsBack_data();
    void failedWriteRollsBack();
    void saveFromChartState();
    void readOnlyDatabaseRefusesTheSave();
    void byNumberStatements_data();
    void byNumberStatements();
    void highestNumber_data();
    void highestNumber();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
    // Counts tests so that init gives each one its own file: h1.sdb, h2.sdb and so on.
    int m_n = 0;
    // Builds a row under number nr with fixed cusps, bodies and motion marks. The cusps are stored
    // as 005,25 through 180,5, and each body carries its mark: 17.5 with R gives 017,5R, and
    // 0.00000004 with a blank gives 000,0 followed by a space.
    Datenbank::HoroskopRow row(qint64 nr, const QString& vorName, const QString& kommentar = QString())
    {
        std::array<double, 6> cusps {5.25, 0, 123.456789, 359.999999, 90, 180.5};
        std::array<double, 11> bodies {17.5, 0.00000004, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::array<QString, 11> marks {"R", " ", "D", " ", " ", " ", " ", " ", " ", " ", " "};
        return Datenbank::makeHoroskopRow(nr, entry(vorName, kommentar), cusps, bodies, marks, 520);
    }
};

void TestHoroskopRecord::init()
{
    // Catches whatever is shown while connecting, keeping it out of the recorders the tests check.
    MessageSink::Recorder quiet;
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("h%1.sdb").arg(++m_n)));
    QVERIFY(m_db.isOpen());
}

void TestHoroskopRecord::cleanup()
{
    m_db.close();
    // Some tests move the connection into DuvirOV or open a file there, so that connection is
    // closed as well.
    Datenbank::DuvirOV().close();
}

void TestHoroskopRecord::numberPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("cusp");
    QTest::addColumn<QString>("body");
    QTest::newRow("5.25") << 5.25 << "005,25"
                          << "005,25R";
    QTest::newRow("zero") << 0.0 << "000,0"
                          << "000,0R";
    // Cusps keep five decimals and bodies six, both with a three-digit integer part and a comma.
    // 359.999999 shows the difference: as a cusp it rounds to 360,0, as a body it stays
    // 359,999999. Trailing zeros are dropped down to a single decimal.
    QTest::newRow("123.456789") << 123.456789 << "123,45679"
                                << "123,456789R";
    QTest::newRow("359.999999 rounds up") << 359.999999 << "360,0"
                                          << "359,999999R";
    QTest::newRow("0.00000004") << 0.00000004 << "000,0"
                                << "000,0R";
    QTest::newRow("17.5") << 17.5 << "017,5"
                          << "017,5R";
}

void TestHoroskopRecord::numberPatterns()
{
    QFETCH(double, value);
    QFETCH(QString, cusp);
    QFETCH(QString, body);
    QCOMPARE(Datenbank::formatCusp(value), cusp);
    QCOMPARE(Datenbank::formatBody(value, QStringLiteral("R")), body);
}

void TestHoroskopRecord::newNumberAddsOverwriteKeepsId()
{
    MessageSink::Recorder rec;
    // Quotes, a line break and SQL text in the comment must come back unchanged in the stored row.
    const QString comment = QStringLiteral("Zeile 1 mit 'Zitat'\nZeile 2; DROP TABLE Horoskope; --");
    QVERIFY(Datenbank::writeHoroskopRow(m_db, 12, row(12, QStringLiteral("Anna"), comment)));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Horoskope")),
        QStringList {
            QStringLiteral("1|12|Anna|O'Hara|01.02.1960|12:30:00|L'Aquila|42.21.00  N|013.24.00  O|IT|CET -1|0|Radix|"
                           "005,25|000,0|123,45679|360,0|090,0|180,5|017,5R|000,0 |001,0D|002,0 |003,0 |004,0 |005,0 |"
                           "006,0 |007,0 |008,0 |009,0 |13|Europe/Rome|2436966,0208333|")
            + comment + QStringLiteral("|\u00b6|520")});

    // A second write under 12 replaces row ID 1 instead of adding a row, and the comment, not
    // given this time, is emptied.
    QVERIFY(Datenbank::writeHoroskopRow(m_db, 12, row(12, QStringLiteral("Berta"))));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, HRecNr, VorName, Kommentar FROM Horoskope")),
        QStringList {QStringLiteral("1|12|Berta|")});
    // Checks that both numbers are stored with integer type, not as text.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT typeof(HRecNr) || typeof(Flags) FROM Horoskope")),
        QStringLiteral("integerinteger"));
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(!m_db.inTransaction());
}

void TestHoroskopRecord::sharedNumberOverwritesBoth()
{
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (7, 'a'), (7, 'b'), (8, 'c')")));
    // Both rows under 7 take the new values and keep IDs 1 and 2; row 3 under 8 is untouched.
    QVERIFY(Datenbank::writeHoroskopRow(m_db, 7, row(7, QStringLiteral("neu"))));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, HRecNr, VorName FROM Horoskope ORDER BY ID")),
        (QStringList {"1|7|neu", "2|7|neu", "3|8|c"}));
}

void TestHoroskopRecord::overwriteByIdChecksTheRows_data()
{
    // Rows 1 "Anna" (5), 2 "Bernd" (7), 3 "Clara" (7); the rows under 7 are
    // read, then changed by another road before the write.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    QTest::newRow("unchanged") << "" << true;
    // After ID 1 is deleted and the IDs shift, Bernd and Clara sit at IDs 1 and 2, no longer at
    // the IDs 2 and 3 that were read.
    QTest::newRow("renumbered") << "DELETE FROM Horoskope WHERE ID = 1; UPDATE Horoskope SET ID = ID - 1" << false;
    QTest::newRow("deleted") << "DELETE FROM Horoskope WHERE ID = 3" << false;
    QTest::newRow("name edited") << "UPDATE Horoskope SET VorName = 'Carla' WHERE ID = 3" << false;
    // Only the letter case differs, and that still counts as a change.
    QTest::newRow("letter case of a name") << "UPDATE Horoskope SET VorName = 'clara' WHERE ID = 3" << false;
    QTest::newRow("number edited") << "UPDATE Horoskope SET HRecNr = 8 WHERE ID = 3" << false;
    // A row under another number leaves the rows read untouched, so the write goes ahead.
    QTest::newRow("another row added") << "INSERT INTO Horoskope (HRecNr, VorName) VALUES (9, 'Dora')" << true;
}

void TestHoroskopRecord::overwriteByIdChecksTheRows()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    QVERIFY(m_db.exec(
        QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (5, 'Anna'), (7, 'Bernd'), (7, 'Clara')")));
    // Reads the rows under 7 as the overwrite question would; the number comes back as text.
    const std::optional<QList<Datenbank::StoredNames>> holders = Datenbank::namesOfHRecNr(m_db, 7);
    QVERIFY(holders && holders->size() == 2);
    QCOMPARE(holders->at(1).hrecnr, QStringLiteral("7"));
    if (!change.isEmpty())
        QVERIFY(m_db.exec(change));
    const QString sql = QStringLiteral("SELECT ID, HRecNr, VorName FROM Horoskope ORDER BY ID");
    const QStringList before = rows(m_db, sql);
    MessageSink::Recorder rec;
    // Passing holders makes the write compare those rows first and return false on any mismatch.
    QCOMPARE(Datenbank::writeHoroskopRow(m_db, 7, row(7, QStringLiteral("Neu")), holders), written);
    QVERIFY(!m_db.inTransaction());
    if (written) {
        QCOMPARE(rec.shown, QStringList());
        QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, VorName FROM Horoskope WHERE HRecNr = 7")),
            (QStringList {"2|Neu", "3|Neu"}));
        return;
    }
    // Nothing written, and the user told why.
    QCOMPARE(rows(m_db, sql), before);
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Die Horoskope unter der HorNr 7 wurden inzwischen in einem anderen Fenster "
                                    "geändert. Es wurde nichts gespeichert; bitte noch einmal „Speichern“ wählen.")});
}

void TestHoroskopRecord::failedWriteRollsBack_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("refused by the database") << "refused" << QString();
    QTest::newRow("full disk") << "full" << QStringLiteral("Der Datenträger ist voll");
    // Another program writes the file (its write lock taken).
    QTest::newRow("held by another program")
        << "locked"
        << QStringLiteral("Die Datenbank %1 konnte nicht geändert werden: Sie wird gerade von einem anderen Programm "
                          "benutzt, das sie gesperrt hat.");
}

void TestHoroskopRecord::failedWriteRollsBack()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    const QString file = m_db.fileName();
    std::unique_ptr<FaultVfs> vfs;
    OtherProgram other;
    if (fault == QLatin1String("full")) {
        // The file may not grow: a comment larger than the whole file does not fit.
        m_db.close();
        // The size limit is the file's present size, and the comment below is 65536 characters
        // longer than the whole file, so the insert must grow the file and runs into the fault.
        vfs = std::make_unique<FaultVfs>(FaultVfs::Faults {file, QFileInfo(file).size(), false});
        QVERIFY(m_db.open(file, Datenbank::fileKey()));
    } else if (fault == QLatin1String("locked")) {
        QVERIFY(other.open(file, Datenbank::fileKey()));
        // BEGIN IMMEDIATE takes the write lock in the other connection, which holds it until
        // other.close().
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    } else {
        // The trigger aborts every insert; that failure has no cause of its own, so only the plain
        // message is expected.
        QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON Horoskope BEGIN SELECT RAISE(ABORT, "
                                         "'nein'); END")));
    }
    MessageSink::Recorder rec;
    const QString comment(int(QFileInfo(file).size()) + 65536, QLatin1Char('k'));
    QVERIFY(!Datenbank::writeHoroskopRow(m_db, 3, row(3, QStringLiteral("Anna"), comment)));
    QCOMPARE(rec.shown.size(), 1);
    if (cause.isEmpty()) {
        QCOMPARE(rec.shown.first(), QStringLiteral("Record konnte nicht geschrieben werden."));
    } else {
        // The cause, naming the file.
        QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Record konnte nicht geschrieben werden.\n\n")
                     + (cause.contains(QLatin1String("%1")) ? cause.arg(QDir::toNativeSeparators(file)) : cause)),
            qPrintable(rec.shown.first()));
        QVERIFY(rec.shown.first().contains(QDir::toNativeSeparators(file)));
        // A refused write count above zero shows that the fault layer was really reached.
        if (vfs)
            QVERIFY(vfs->refusedWrites() > 0);
    }
    QVERIFY(!m_db.inTransaction());
    // The other connection lets go of its lock before the count is read.
    other.close();
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT count(*) FROM Horoskope")), QStringLiteral("0"));
    // m_db outlives vfs, so it is closed here while the fault layer still exists.
    m_db.close();
}

void TestHoroskopRecord::saveFromChartState()
{
    resetChartState();
    ChartState& s = m1();
    const QStringList e = entry(QStringLiteral("Clara"), QString());
    for (int i = 0; i < 23; ++i)
        s.entry.Eing[size_t(i)] = e.at(i);
    s.entry.Flg_Jul = true;
    s.tables.ephIndex = 3;
    s.entry.HTypNr = 4;
    s.chart.Hs[0] = 10.5;
    s.chart.pl[10] = 200.125;
    s.chart.plr[10] = QStringLiteral("R");
    // SaveHorRecord1 takes its data from m1() and writes through DuvirOV, so the test connection
    // is moved there.
    Datenbank::DuvirOV() = std::move(m_db);

    QVERIFY(Datenbank::SaveHorRecord1(5));
    // 1 | 32 | 1024 is 1057; that value follows from the Flg_Jul, ephIndex and HTypNr set above
    // and is expected in both HFlags and the Flags column.
    const qint64 expectedFlags = 1 | (1 << 5) | (1 << 10);
    QCOMPARE(s.entry.HFlags, expectedFlags);
    QVERIFY(s.windows.Flg_DoBkup);
    // Hs[0] of 10.5 becomes 010,5 in Hs1, and pl[10] of 200.125 with mark R becomes 200,125R in
    // Mk.
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT HRecNr, VorName, Hs1, Mk, Flags FROM Horoskope")),
        QStringList {QStringLiteral("5|Clara|010,5|200,125R|%1").arg(expectedFlags)});
}

void TestHoroskopRecord::readOnlyDatabaseRefusesTheSave()
{
    resetChartState();
    const QString file = m_db.fileName();
    m_db.close();
    // Opened read-only, the save must fail with one message that names the file and says it is
    // open only for reading.
    QVERIFY(Datenbank::DuvirOV().openReadOnly(file, Datenbank::fileKey()));
    MessageSink::Recorder rec;
    QVERIFY(!Datenbank::SaveHorRecord1(5));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Record konnte nicht geschrieben werden.")));
    QVERIFY(rec.shown.first().contains(
        QStringLiteral("%1 ist nur zum Lesen geöffnet").arg(QDir::toNativeSeparators(file))));
    // Nothing was saved, so no backup is due.
    QVERIFY(!m1().windows.Flg_DoBkup);
}

void TestHoroskopRecord::byNumberStatements_data()
{
    QTest::addColumn<ByNumber>("action");
    QTest::addColumn<bool>("indexed");
    QTest::newRow("highest number (save dialog)") << ByNumber::Highest << true;
    QTest::newRow("names under a number (overwrite question)") << ByNumber::Names << true;
    QTest::newRow("save under a new number") << ByNumber::WriteNew << true;
    QTest::newRow("save over a stored number") << ByNumber::WriteOver << true;
    QTest::newRow("import over a stored number") << ByNumber::ImportOver << true;
    // The making of the index cut short: the table read once, the write by ID.
    QTest::newRow("highest number without the index") << ByNumber::Highest << false;
    QTest::newRow("names without the index") << ByNumber::Names << false;
    QTest::newRow("save under a new number without the index") << ByNumber::WriteNew << false;
    QTest::newRow("save over a stored number without the index") << ByNumber::WriteOver << false;
}

void TestHoroskopRecord::byNumberStatements()
{
    // With a million charts a scan of the table holds the window for seconds:
    // every statement that finds charts by number goes through the index;
    // without it the table is read at most once, and the write that follows
    // the question finds the rows by the IDs read there.
    QFETCH(ByNumber, action);
    QFETCH(bool, indexed);
    // '9x' is text with a leading number, which maxHRecNr counts as 9, the highest here; the two
    // rows under 7 get IDs 1 and 4.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (7, 'a'), (8, 'b'), ('9x', 'c'), "
                                     "(7, 'd')")));
    if (!indexed)
        QVERIFY(m_db.exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    // Only without the index are the names under the number read before logging starts, as the
    // overwrite question would read them. The write then receives that list and finds its rows by
    // ID. With the index the write gets no list.
    const auto idsOf = [&](qint64 nr) {
        std::optional<QList<Datenbank::StoredNames>> ids;
        if (!indexed)
            ids = Datenbank::namesOfHRecNr(m_db, nr).value_or(QList<Datenbank::StoredNames>());
        return ids;
    };
    // WriteOver targets 7, which holds rows; every other action uses 10, which holds none.
    const std::optional<QList<Datenbank::StoredNames>> ids = idsOf(action == ByNumber::WriteOver ? 7 : 10);
    MessageSink::Recorder rec;
    QStringList ran;
    {
        // The import writes over a connection of its own.
        StatementLog log(m_db, true);
        switch (action) {
        case ByNumber::Highest:
            QCOMPARE(Datenbank::maxHRecNr(m_db).value_or(-1), qint64(9));
            break;
        case ByNumber::Names: {
            const auto names = Datenbank::namesOfHRecNr(m_db, 7);
            QCOMPARE(names->size(), 2);
            QCOMPARE(names->at(0).vorName, QStringLiteral("a"));
            QCOMPARE(names->at(1).id, qint64(4));
            break;
        }
        case ByNumber::WriteNew:
            QVERIFY(Datenbank::writeHoroskopRow(m_db, 10, row(10, QStringLiteral("Neu")), ids));
            break;
        case ByNumber::WriteOver:
            QVERIFY(Datenbank::writeHoroskopRow(m_db, 7, row(7, QStringLiteral("Neu")), ids));
            break;
        case ByNumber::ImportOver: {
            const QString text = m_dir.filePath(QStringLiteral("h%1.txt").arg(m_n));
            QVERIFY(writeFile(text, "0008\tNeu\t\xc2\xb6\n"));
            QCOMPARE(Datenbank::ImportTxt2Table(m_db, text, QStringLiteral("Horoskope")).outcome,
                Datenbank::ImportOutcome::Imported);
            QCOMPARE(rec.asked.size(), 1); // "überschreiben"
            break;
        }
        }
        // Collected while the log is still in scope: the statements run during the action.
        ran = log.statements();
    }
    if (action == ByNumber::WriteNew || action == ByNumber::WriteOver) {
        QCOMPARE(scalar(m_db,
                     QStringLiteral("SELECT group_concat(VorName, ' ') FROM Horoskope WHERE HRecNr = %1")
                         .arg(action == ByNumber::WriteNew ? 10 : 7)),
            action == ByNumber::WriteNew ? QStringLiteral("Neu") : QStringLiteral("Neu Neu"));
        // WriteNew adds a fifth row; WriteOver rewrites IDs 1 and 4 in place, leaving four rows.
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT count(*) FROM Horoskope")),
            action == ByNumber::WriteNew ? QStringLiteral("5") : QStringLiteral("4"));
    }
    // Picks out statements that select by number: WHERE followed somewhere by HRecNr, in any case
    // and across line breaks.
    static const QRegularExpression byNumber(QStringLiteral("\\bWHERE\\b.*\\bHRecNr\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A plain SCAN of Horoskope, which must never appear in the plan of an indexed lookup.
    static const QRegularExpression tableScan(QStringLiteral("^SCAN (TABLE )?Horoskope\\b"));
    // Any step over the table without an index or its key reads it whole.
    static const QRegularExpression wholeTable(QStringLiteral("^(SCAN|SEARCH) (TABLE )?Horoskope\\b(?!.*\\bUSING\\b)"));
    const QString index = QStringLiteral("INDEX HoroskopeHRecNr");
    int checked = 0;
    int scans = 0;
    for (const QString& sql : std::as_const(ran)) {
        if (!sql.contains(QLatin1String("Horoskope")))
            continue;
        const QStringList plan = queryPlan(m_db, sql);
        // Without the index, every whole-table step of every logged statement on Horoskope is
        // counted, whatever its WHERE.
        if (!indexed) {
            for (const QString& line : plan)
                scans += wholeTable.match(line).hasMatch() ? 1 : 0;
            continue;
        }
        if (!byNumber.match(sql).hasMatch())
            continue;
        QVERIFY2(
            !plan.filter(index).isEmpty(), qPrintable(sql + QStringLiteral(": ") + plan.join(QLatin1String("; "))));
        for (const QString& line : plan)
            QVERIFY2(!tableScan.match(line).hasMatch(), qPrintable(sql + QStringLiteral(": ") + line));
        ++checked;
    }
    if (indexed) {
        QVERIFY(checked > 0);
    } else {
        const bool reads = action == ByNumber::Highest || action == ByNumber::Names;
        // The read-only lookups must read the table exactly once, and the writes not at all, since
        // they find rows by the IDs read before logging began.
        QCOMPARE(scans, reads ? 1 : 0);
    }
}

void TestHoroskopRecord::highestNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("highest");
    QTest::newRow("no chart") << QString() << qint64(0);
    QTest::newRow("whole numbers") << "(3), (12), (7)" << qint64(12);
    // Texts are read as numbers, so ' 40 ' beats '12' and '0039'.
    QTest::newRow("numbers given as texts") << "('12'), (' 40 '), ('0039')" << qint64(40);
    QTest::newRow("fraction counts as its whole number") << "(12.9), (12)" << qint64(12);
    QTest::newRow("text with a leading number above the numbers") << "(5), ('99abc')" << qint64(99);
    QTest::newRow("texts without number, empty, NULL") << "(5), ('abc'), (''), (NULL)" << qint64(5);
    QTest::newRow("only empty and NULL") << "(''), (NULL)" << qint64(0);
    // A highest value below 0 is reported as 0, the same as for an empty table.
    QTest::newRow("negative only") << "(-4)" << qint64(0);
    // A real beyond the 64-bit range gives the largest qint64.
    QTest::newRow("number beyond every integer") << "(5), (1e23)" << std::numeric_limits<qint64>::max();
    QTest::newRow("blob of digits") << "(3), (x'3939')" << qint64(99);
}

void TestHoroskopRecord::highestNumber()
{
    QFETCH(QString, stored);
    QFETCH(qint64, highest);
    if (!stored.isEmpty())
        QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr) VALUES ") + stored));
    QCOMPARE(Datenbank::maxHRecNr(m_db).value_or(-1), highest);
    // The same as the whole table read.
    const QString scanned = scalar(m_db,
        QStringLiteral("SELECT MAX(CAST(HRecNr AS INTEGER)) FROM Horoskope NOT INDEXED WHERE HRecNr IS NOT NULL AND "
                       "HRecNr <> ''"));
    QCOMPARE(std::max<qint64>(0, scanned.toLongLong()), highest);
    // The same without the index (its making cut short).
    QVERIFY(m_db.exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    QCOMPARE(Datenbank::maxHRecNr(m_db).value_or(-1), highest);
}

QTEST_GUILESS_MAIN(TestHoroskopRecord)
#include "tst_horoskoprecord.moc"
