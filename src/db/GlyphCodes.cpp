/*
 * Turns the code texts of GS and GSP into glyph texts and rewrites the stored glyph columns after
 * a change of the glyph font. HexToPlz maps each code character to an index into plz. rewriteTable
 * reads all IDs and codes of one table and then updates each row's glyph column. UpDateGSPandGS
 * runs GSP and then GS inside one transaction, and on failure lets DisplayDatabaseError roll back
 * and report.
 */
#include "db/GlyphCodes.h"

#include "core/ChartState.h"
#include "db/Datenbank.h"
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"

namespace Datenbank {

QString HexToPlz(const QString& codes, const QStringList& plz)
{
    QString glyphs;
    glyphs.reserve(codes.size());
    // For codes "3,B", '3' gives index 3, ',' stays as it is and 'B' gives 10 + 1 = 11, so the
    // result is plz[3] + "," + plz[11].
    for (const QChar c : codes) {
        int index = -1;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            index = u - u'0';
        else if (u >= u'A' && u <= u'C')
            index = 10 + (u - u'A');
        else if (u >= u'a' && u <= u'c')
            index = 10 + (u - u'a');
        // Entries 0..12 only: 13 bodies have a glyph.
        if (index >= 0 && index < plz.size())
            glyphs += plz.at(index);
        else
            glyphs += c;
    }
    return glyphs;
}

QString HexToPlz(const QString& codes)
{
    // Uses the glyph table held in the program's chart state.
    return HexToPlz(codes, m1().tables.plz);
}

namespace {

bool rewriteTable(SqlConnection& db, const QString& table, const QString& codeColumn, const QString& glyphColumn,
    const QStringList& plz)
{
    // The select is closed when this block ends, so it has finished before the first UPDATE on the
    // same table runs.
    QList<QPair<qint64, QString>> rows;
    {
        SqlStatement sel = db.prepare(QStringLiteral("SELECT ID, %1 FROM %2").arg(codeColumn, table));
        if (!sel.isValid())
            return false;
        while (sel.next())
            rows.append({sel.int64(0), sel.text(1)});
        // A read that ends in an error returns false before any row is written, so the caller
        // rolls back.
        if (sel.lastStep() == SqlStatement::Step::Error)
            return false;
    }
    SqlStatement up = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(table, glyphColumn));
    if (!up.isValid())
        return false;
    for (const auto& [id, code] : rows) {
        if (code.isEmpty())
            continue;
        // A row that cannot be written keeps its old glyph text.
        up.reset();
        // reset() readies the prepared UPDATE for the next row's values.
        if (up.bind(1, HexToPlz(code, plz)) && up.bind(2, id))
            up.exec();
    }
    return true;
}

}

bool UpDateGSPandGS(SqlConnection& db, const QStringList& plz, bool fontChanged)
{
    // Without a font change nothing is opened and the call counts as success.
    if (!fontChanged)
        return true;
    if (!db.begin())
        return false;
    // With &&, GS is rewritten only after GSP succeeded.
    const bool ok = rewriteTable(db, QStringLiteral("GSP"), QStringLiteral("GSPHex"), QStringLiteral("GSP"), plz)
        && rewriteTable(db, QStringLiteral("GS"), QStringLiteral("GSHex"), QStringLiteral("GS"), plz);
    if (!ok || !db.commit()) {
        // DisplayDatabaseError rolls back the open transaction before its message, so nothing of
        // either table stays changed.
        Module1::DisplayDatabaseError(db, true);
        return false;
    }
    return true;
}

bool UpDateGSPandGS()
{
    return UpDateGSPandGS(DuvirOV(), m1().tables.plz, m1().windows.Flg_FontChanged);
}

}
