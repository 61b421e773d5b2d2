/*
 * Checks how stored hex code strings become glyph letters, and how the GSP and GS tables are
 * rewritten from those codes. hexToPlz passes Datenbank::HexToPlz rows that each hold a code
 * string, a glyph list and the expected text. rewriteBothTables fills both tables in a temporary
 * database. It then checks what UpDateGSPandGS keeps, what it writes, and what it rolls back.
 */
#include "DbTestSupport.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/GlyphCodes.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Glyph letters of Sun .. Pluto, node, opposite node, Lilith.
const QStringList kPlz {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "n", "o", "m"};
}

class TestGlyphCodes : public QObject {
    Q_OBJECT

private slots:
    void hexToPlz_data();
    void hexToPlz();
    void rewriteBothTables();

private:
    // Holds the database file of rewriteBothTables; QTemporaryDir removes the directory and its
    // files when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestGlyphCodes::hexToPlz_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("plz");
    QTest::addColumn<QString>("glyphs");
    // Digits 0 to 9 and letters A to C pick a glyph by position, so C picks the thirteenth, m; any
    // other character passes through unchanged.
    QTest::newRow("Moon, Mars") << "1,3" << kPlz << "b,d";
    QTest::newRow("lone comma") << "," << kPlz << ",";
    QTest::newRow("Lilith") << "C" << kPlz << "m";
    QTest::newRow("nodes, lower case") << "ab" << kPlz << "no";
    QTest::newRow("20 characters") << "0123456789,ABC,01234" << kPlz << "abcdefghij,nom,abcde";
    // The 20- and 21-character rows show there is no length cap: every character of the input is
    // converted.
    QTest::newRow("longer than 20") << "0123456789,ABC,012345" << kPlz << "abcdefghij,nom,abcdef";
    QTest::newRow("D to F pass") << "0DEF" << kPlz << "aDEF";
    QTest::newRow("unknown characters pass") << "1 x-" << kPlz << "b x-";
    QTest::newRow("empty") << "" << kPlz << "";
    // Index 12 lies past the one-element list, so C passes through unchanged instead of picking a
    // glyph.
    QTest::newRow("short glyph table") << "0,C" << QStringList {"S"} << "S,C";
    QTest::newRow("glyph with apostrophe") << "01" << QStringList {"'", "b"} << "'b";
}

void TestGlyphCodes::hexToPlz()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, plz);
    QFETCH(QString, glyphs);
    QCOMPARE(Datenbank::HexToPlz(codes, plz), glyphs);
}

void TestGlyphCodes::rewriteBothTables()
{
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("g.sdb")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO GSP (ID, GSPHex, GSP) VALUES (17, '0,1', 'alt'), (18, '', 'bleibt');"
                                   "INSERT INTO GS (ID, GSHex, GS) VALUES (3, 'C', 'alt'), (4, NULL, 'auch')")));
    const QStringList before = rows(db, QStringLiteral("SELECT * FROM GSP UNION ALL SELECT *, '' FROM GS"));

    // With false the call still reports success but leaves both tables exactly as they were.
    QVERIFY(Datenbank::UpDateGSPandGS(db, kPlz, false));
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM GSP UNION ALL SELECT *, '' FROM GS")), before);

    // A quote as the glyph for 0 checks that the text is stored unaltered. The second run shows
    // that a repeated rewrite gives the same rows. Rows with empty or NULL hex keep their glyph
    // text.
    QStringList plz = kPlz;
    plz[0] = QStringLiteral("'");
    for (int run = 0; run < 2; ++run) {
        QVERIFY(Datenbank::UpDateGSPandGS(db, plz, true));
        QCOMPARE(
            rows(db, QStringLiteral("SELECT ID, GSP FROM GSP ORDER BY ID")), (QStringList {"17|',b", "18|bleibt"}));
        QCOMPARE(rows(db, QStringLiteral("SELECT ID, GS FROM GS ORDER BY ID")), (QStringList {"3|m", "4|auch"}));
    }
    QVERIFY(!db.inTransaction());

    // A table that cannot be read: nothing is committed, no transaction stays open.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE GS")));
    QVERIFY(!Datenbank::UpDateGSPandGS(db, kPlz, true));
    QVERIFY(!db.inTransaction());
    // With kPlz, GSP row 17 would have become a,b; it still reads ',b, so the GSP rewrite was
    // rolled back when reading GS failed.
    QCOMPARE(rows(db, QStringLiteral("SELECT ID, GSP FROM GSP ORDER BY ID")), (QStringList {"17|',b", "18|bleibt"}));
}

QTEST_GUILESS_MAIN(TestGlyphCodes)
#include "tst_glyphcodes.moc"
