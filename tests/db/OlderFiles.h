#pragma once
// Database files as older versions of the program made them, and their first
// open by this one (which upgrades them).

#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/SqlConnection.h"

#include <QString>
#include <QStringList>

#include <functional>

// A database file made with the key from the schema's statements as `form`
// changes them (an empty text leaves the table out), at `version` (0: no row
// in Variablen), holding one chart per first name.
inline bool makeDatabaseFile(
    const QString& file, const std::function<QString(const QString&)>& form, qint64 version, const QStringList& charts)
{
    SqlConnection db;
    if (!db.open(file, Datenbank::fileKey(), true))
        return false;
    for (const QString& statement : DbSchema::createStatements()) {
        const QString made = form(statement);
        if (!made.isEmpty() && !db.exec(made))
            return false;
    }
    if (version > 0
        && !db.exec(
            QStringLiteral("INSERT INTO Variablen (schema_version, schema_compatible) VALUES (%1, %1)").arg(version)))
        return false;
    SqlStatement insert = db.prepare(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES (?)"));
    for (const QString& name : charts) {
        if (!insert.reset() || !insert.bind(1, name) || !insert.exec())
            return false;
    }
    return true;
}

// A file made as the program of `version` made its files (0: one from before
// the version was kept, without table Variablen), holding one chart per first
// name: today's tables without what the upgrade adds after that version
// (Laender and TimeZones up to 20130524; column UTC of TimeZones and the
// admin columns of Orte up to 20160614; Flags of Horoskope up to 20130719),
// Laender with its former column names Iso_ab and LMT_ab up to 20170824.
inline bool makeFileOfVersion(const QString& file, qint64 version, const QStringList& charts = {})
{
    const auto form = [version](const QString& statement) {
        QString made = statement;
        const auto is = [&statement](const char* table) {
            return statement.startsWith(QStringLiteral("CREATE TABLE %1 ").arg(QLatin1String(table)));
        };
        if (is("Variablen") && version == 0)
            return QString();
        if ((is("Laender") || is("TimeZones")) && version <= DbSchema::kLastWithoutCountries)
            return QString();
        if (version <= DbSchema::kLastWithoutFlags)
            made.remove(QStringLiteral(", Flags Integer"));
        if (version <= DbSchema::kLastWithoutZoneNames) {
            made.remove(QStringLiteral(", adm1 VarChar, adm2 VarChar, adm3 VarChar, adm4 VarChar, geoID Integer"));
            if (is("TimeZones"))
                made.remove(QStringLiteral(", UTC varchar"));
        }
        if (version <= DbSchema::kLastWithFormerCountryNames)
            made.replace(
                QStringLiteral("tzName VarChar, LMT_bis VarChar"), QStringLiteral("Iso_ab VarChar, LMT_ab VarChar"));
        return made;
    };
    return makeDatabaseFile(file, form, version, charts);
}

// While it lives, the upgrade reads the small data files of the tests in
// place of the shipped ones.
class TestDataFiles {
public:
    TestDataFiles()
    {
        PlatformPaths::setResourceOverride(QStringLiteral(VK_TEST_DATA_DIR "/db/resources"));
        m1().paths.PfadAstroBackups = QStringLiteral(VK_TEST_DATA_DIR "/db/backups");
    }
    ~TestDataFiles()
    {
        PlatformPaths::setResourceOverride(m_resources);
        m1().paths.PfadAstroBackups = m_backups;
    }
    TestDataFiles(const TestDataFiles&) = delete;
    TestDataFiles& operator=(const TestDataFiles&) = delete;

private:
    QString m_resources = PlatformPaths::resources();
    QString m_backups = m1().paths.PfadAstroBackups;
};

// Opens the file once as the program does, with the test's data files; what
// it said goes into `shown`. False when it did not open.
inline bool openAsTheProgram(const QString& file, QStringList* shown = nullptr)
{
    const TestDataFiles data;
    MessageSink::Recorder rec;
    const bool opened = Datenbank::ConnectToDatabase(file).isOpen();
    if (shown)
        *shown = rec.shown;
    return opened;
}
