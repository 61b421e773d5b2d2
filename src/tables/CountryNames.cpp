/*
 * Builds a lookup from country names to two-letter codes, using table Laender and the iso-codes
 * JSON file as sources. Names are compared after blanks are collapsed and letter case is folded.
 * The first code added for a name is kept, so the order in which addTable and addIsoCodes are
 * called decides which source wins for a name that both hold.
 */
#include "tables/CountryNames.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

QString key(const QString& name)
{
    // add and code both use this key: "  south   AFRICA " and "South Africa" both become "south
    // africa".
    return name.simplified().toCaseFolded();
}

// Larger than the list will ever be (about 40 KB); a bigger file is not it.
constexpr qint64 kMaxIsoFileBytes = 4 * 1024 * 1024;

}

void CountryNames::add(const QString& name, const QString& code)
{
    const QString k = key(name);
    const QString c = code.trimmed();
    // A name or code that is empty after trimming is ignored, and so is a name that is already
    // known.
    if (k.isEmpty() || c.isEmpty() || m_codes.contains(k))
        return;
    m_codes.insert(k, c);
}

bool CountryNames::addTable(SqlConnection& db)
{
    SqlStatement st = db.prepare(QStringLiteral("SELECT Land, L_Iso FROM Laender ORDER BY ID"));
    if (!st.isValid())
        return false;
    while (st.next())
        add(st.text(0), st.text(1));
    // Rows added before a failed step stay in the lookup, even though the result is false.
    return st.lastStep() != SqlStatement::Step::Error;
}

bool CountryNames::addIsoCodes(const QString& jsonFile)
{
    QFile file(jsonFile);
    if (jsonFile.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxIsoFileBytes)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Text that is not valid JSON yields an empty document and so an empty list, and the result is
    // false.
    const QJsonArray list = doc.object().value(QStringLiteral("3166-1")).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const QString code = o.value(QStringLiteral("alpha_2")).toString();
        // Each entry adds up to four keys for its alpha_2 code, for example "ZAF" as alpha_3. A
        // field that is missing yields empty text, which add ignores.
        for (const char* field : {"name", "common_name", "official_name", "alpha_3"})
            add(o.value(QLatin1String(field)).toString(), code);
    }
    return !list.isEmpty();
}

QString CountryNames::code(const QString& name) const
{
    return m_codes.value(key(name));
}

QString CountryNames::isoCodesFile()
{
    return QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("iso-codes/json/iso_3166-1.json"));
}
