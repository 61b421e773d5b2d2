/*
 * Checks a fixed table of file types: typeOf names the type of a file by its extension, accepts
 * tests a file against a semicolon-joined list of type names, all yields the types in creation
 * order, and dialogNameFilters and dialogNameFiltersWithAll turn such a list into file-dialog name
 * filters. Runs without a GUI.
 */
#include "app/FileTypes1.h"

#include <QTest>

class TestFileTypes : public QObject {
    Q_OBJECT
private slots:
    void typeOfFile_data();
    void typeOfFile();
    void accepts_data();
    void accepts();
    void setInCreationOrder();
    void dialogFilters();
    void dialogFiltersLedByAll_data();
    void dialogFiltersLedByAll();
};

// Extensions match regardless of case, and .rtfd counts as text/rtf. An unknown or missing
// extension gives an empty name; the last row shows that a dot in a folder name is no extension.
void TestFileTypes::typeOfFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::newRow("exchange file upper case") << "Meier_Anna.AAF"
                                              << "text/plain";
    QTest::newRow("plain text") << "notiz.txt"
                                << "text/plain";
    QTest::newRow("rtfd is rtf") << "brief.rtfd"
                                 << "text/rtf";
    QTest::newRow("rtf mixed case") << "Brief.RtF"
                                    << "text/rtf";
    QTest::newRow("database backup") << "DuvirOV 2024.sdb"
                                     << "special/db";
    QTest::newRow("jpeg long form") << "bild.jpeg"
                                    << "image/jpeg";
    QTest::newRow("tiff short form") << "scan.tif"
                                     << "image/tiff";
    QTest::newRow("png") << "Horoskop.PNG"
                         << "image/png";
    QTest::newRow("unknown extension") << "archiv.zip"
                                       << "";
    QTest::newRow("no extension") << "README"
                                  << "";
    QTest::newRow("folder path with dots") << "/home/a.b/datei"
                                           << "";
}

void TestFileTypes::typeOfFile()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QCOMPARE(FileTypes1::typeOf(file), type);
}

// A filter may join several type names with semicolons, compared regardless of case. special/any
// accepts every file, even one without extension, while an empty filter accepts none.
void TestFileTypes::accepts_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text filter offers AAF") << "text/plain"
                                            << "x.AAF" << true;
    QTest::newRow("text filter refuses rtf") << "text/plain"
                                             << "x.rtf" << false;
    QTest::newRow("joined filter rtf") << "text/rtf;text/plain"
                                       << "x.rtf" << true;
    QTest::newRow("joined filter txt") << "text/rtf;text/plain"
                                       << "x.txt" << true;
    QTest::newRow("any takes unknown") << "special/any"
                                       << "x.zip" << true;
    QTest::newRow("any takes no extension") << "special/any"
                                            << "Makefile" << true;
    QTest::newRow("db filter") << "special/db"
                               << "backup.sdb" << true;
    QTest::newRow("db filter refuses text") << "special/db"
                                            << "backup.txt" << false;
    QTest::newRow("names are case blind") << "Text/Plain"
                                          << "a.txt" << true;
    QTest::newRow("empty filter") << ""
                                  << "a.txt" << false;
}

void TestFileTypes::accepts()
{
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QCOMPARE(FileTypes1::accepts(filter, file), accepted);
}

// Eleven types, ending with Untitled, which has neither extensions nor a Mac type; each has empty
// mimeType and conformsTo and is marked imported. Text() returns the same object on every call.
void TestFileTypes::setInCreationOrder()
{
    const QStringList expected {"image/jpeg", "image/gif", "image/pict", "image/png", "image/tiff", "image/x-bmp",
        "text/plain", "special/any", "text/rtf", "special/db", "Untitled"};
    QStringList names;
    for (const FileType* t : FileTypes1::all()) {
        names << t->name;
        QVERIFY(t->mimeType.isEmpty());
        QVERIFY(t->conformsTo.isEmpty());
        QVERIFY(t->imported);
    }
    QCOMPARE(names, expected);
    QCOMPARE(&FileTypes1::Text(), &FileTypes1::Text());
    QCOMPARE(FileTypes1::Rtf().macCreator, QStringLiteral("MSWD"));
    QVERIFY(FileTypes1::Untitled().extensions.isEmpty());
    QVERIFY(FileTypes1::Untitled().macType.isEmpty());
}

// Unknown names such as no/such are dropped. Each known type gives "name (patterns)", every
// extension once in lower and once in upper case; special/any gives the single pattern "*".
void TestFileTypes::dialogFilters()
{
    const QStringList f = FileTypes1::dialogNameFilters(QStringLiteral("text/rtf;special/any;no/such"));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.at(0), QStringLiteral("text/rtf (*.rtf *.RTF *.rtfd *.RTFD)"));
    QCOMPARE(f.at(1), QStringLiteral("special/any (*)"));
    QVERIFY(FileTypes1::dialogNameFilters(QStringLiteral("text/plain")).first().contains(QStringLiteral("*.AAF")));
}

// Only with two or more known types, none of them special/any, does an entry named by the second
// argument lead the list, gathering their patterns in order; one known type, or special/any among
// them, gives just the plain filters.
void TestFileTypes::dialogFiltersLedByAll_data()
{
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QStringList>("expected");
    const QString rtf = QStringLiteral("text/rtf (*.rtf *.RTF *.rtfd *.RTFD)");
    const QString gif = QStringLiteral("image/gif (*.gif *.GIF)");
    QTest::newRow("two types") << QStringLiteral("text/rtf;image/gif")
                               << QStringList {QStringLiteral("Alle (*.rtf *.RTF *.rtfd *.RTFD *.gif *.GIF)"), rtf, gif};
    QTest::newRow("one type") << QStringLiteral("text/rtf") << QStringList {rtf};
    QTest::newRow("one known, one unknown") << QStringLiteral("text/rtf;no/such") << QStringList {rtf};
    QTest::newRow("any file among them") << QStringLiteral("text/rtf;special/any")
                                         << QStringList {rtf, QStringLiteral("special/any (*)")};
}

void TestFileTypes::dialogFiltersLedByAll()
{
    QFETCH(QString, filterText);
    QFETCH(QStringList, expected);
    QCOMPARE(FileTypes1::dialogNameFiltersWithAll(filterText, QStringLiteral("Alle")), expected);
}

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
