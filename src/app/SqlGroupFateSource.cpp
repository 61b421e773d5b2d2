/*
 * Answers group-fate queries against tables GSP and GS, on a connection fixed at construction or
 * on ProgramDatabase::current() fetched anew for each query. Only allPoints() keeps a failure's
 * reason for errorText(); the static look-ups report failure as an empty text or a single blank.
 */
#include "app/SqlGroupFateSource.h"

#include "app/ProgramDatabase.h"
#include "core/TextHelpers.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "engine/GroupFate.h"

namespace {

// LIKE pattern for "ends with text": the text's own % and _ match themselves.
QString endsWithPattern(const QString& text)
{
    QString escaped = text;
    // The backslash is escaped first so the escapes added for % and _ are not doubled; "a_b"
    // becomes "%a\_b", read with ESCAPE '\'.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped;
}

}

// m_fixed makes connection() return this pointer even when it is null, never the program database.
SqlGroupFateSource::SqlGroupFateSource(SqlConnection* db)
    : m_fixed(true)
    , m_db(db)
{
}

SqlConnection* SqlGroupFateSource::connection() const
{
    return m_fixed ? m_db : &ProgramDatabase::current();
}

std::optional<QList<GroupFateSource::Point>> SqlGroupFateSource::allPoints()
{
    SqlConnection* db = connection();
    if (!db || !db->isOpen()) {
        m_error = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return std::nullopt;
    }
    SqlStatement st = db->prepare(QStringLiteral("SELECT GSPGrad, GSPHex FROM GSP"));
    if (!st.isValid()) {
        m_error = db->errorMessage();
        return std::nullopt;
    }
    QList<Point> points;
    while (st.next())
        points.append({TextHelpers::leadingNumber(st.text(0)), st.text(1)});
    // next() also stops on an error; without this check a failed read would pass as a short list.
    if (st.lastStep() == SqlStatement::Step::Error) {
        m_error = db->errorMessage();
        return std::nullopt;
    }
    return points;
}

QString SqlGroupFateSource::lookup(double longitude, int column)
{
    SqlConnection* db = connection();
    return db ? holegspTxt(*db, longitude, column) : QString();
}

QString SqlGroupFateSource::holegs(const QString& date, const QString& country)
{
    SqlConnection* db = connection();
    return db ? holegs(*db, date, country) : QStringLiteral(" ");
}

QString SqlGroupFateSource::holegs(SqlConnection& db, const QString& date, const QString& country)
{
    if (!db.isOpen())
        return QStringLiteral(" ");
    SqlStatement st
        = db.prepare(QStringLiteral("SELECT * FROM GS WHERE GSDat LIKE ?1 ESCAPE '\\' AND GSLand LIKE ?2 ESCAPE '\\'"));
    if (!st.isValid())
        return QStringLiteral(" ");
    st.bind(1, endsWithPattern(GroupFate::dayKey(date)));
    st.bind(2, endsWithPattern(country.trimmed()));
    // A table with fewer than four columns has no fourth column to return, so it gets the same
    // blank as no match.
    if (!st.next() || st.columnCount() < 4)
        return QStringLiteral(" ");
    return st.text(3);
}

QString SqlGroupFateSource::holegspTxt(SqlConnection& db, double degree, int column)
{
    if (!db.isOpen() || column < 1)
        return QString();
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM GSP WHERE GSPGrad = ?1 OR GSPGrad = ?2"));
    if (!st.isValid() || column > st.columnCount())
        return QString();
    // Seven candidates 0.1 apart: for degree 12.0 they are 11.7, 11.8 … 12.3; reset() reruns the
    // one prepared statement with each new pair.
    for (int i = 0; i <= 6; ++i) {
        const double b = degree - 0.3 + i * 0.1;
        const QString t = TextHelpers::formatNumber(b, u"###.0");
        st.reset();
        st.bind(1, t);
        st.bind(2, QString(t).replace(u',', u'.'));
        if (st.next())
            return st.text(column - 1);
    }
    return QString();
}
