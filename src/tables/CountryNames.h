#pragma once
// Country names as files of other programs write them ("South Africa",
// "Deutschland", "USA") and the two-letter codes they stand for: the German
// names of table Laender, and the English names, official names and
// three-letter codes of ISO 3166-1 as the iso-codes package installs it.

#include <QHash>
#include <QString>

class SqlConnection;

class CountryNames {
public:
    // Adds a name for `code`; a name known already keeps its first code.
    void add(const QString& name, const QString& code);
    // Columns Land and L_Iso of table Laender; false when it cannot be read.
    bool addTable(SqlConnection& db);
    // The entries of iso-codes' iso_3166-1.json; false when it cannot be read.
    bool addIsoCodes(const QString& jsonFile);
    // The code of a name, letter case and blanks ignored; empty when unknown.
    QString code(const QString& name) const;

    // iso_3166-1.json in the system's data folders; empty when not installed.
    static QString isoCodesFile();

private:
    QHash<QString, QString> m_codes; // folded name -> code
};
