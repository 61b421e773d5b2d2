/*
 * Reads group-fate points and turns their glyph codes into numbers. hexCode scans leading
 * hexadecimal digits. SqlGroupFateSource reads every GSP row through a prepared statement and
 * keeps the database's error text in m_error for errorText(). Single look-ups are passed on to
 * GroupFate::holegspTxt.
 */
#include "chart/render/GroupFateSource.h"

#include "core/TextHelpers.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "engine/GroupFate.h"

quint64 GroupFateSource::hexCode(const QString& hex)
{
    // The leading hexadecimal digits, as "&H" + text reads as a number: "1F,2"
    // gives 0x1F, an empty or non-hexadecimal text 0.
    quint64 value = 0;
    for (QChar c : hex) {
        const char16_t u = c.unicode();
        int d = 0;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            break;
        // Stopping above 2^56 keeps value·16 + 15 within 64 bits, and callers only test for a
        // value above 0.
        if (value > (quint64(1) << 56)) // enough to know the code is above 0
            break;
        value = value * 16 + quint64(d);
    }
    return value;
}

SqlGroupFateSource::SqlGroupFateSource(SqlConnection* db)
    : m_db(db)
{
}

std::optional<QList<GroupFateSource::Point>> SqlGroupFateSource::allPoints()
{
    if (!m_db || !m_db->isOpen()) {
        m_error = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return std::nullopt;
    }
    SqlStatement st = m_db->prepare(QStringLiteral("SELECT GSPGrad, GSPHex FROM GSP"));
    if (!st.isValid()) {
        m_error = m_db->errorMessage();
        return std::nullopt;
    }
    QList<Point> points;
    while (st.next())
        points.append({TextHelpers::leadingNumber(st.text(0)), st.text(1)});
    // next() is false both at the end and on failure; lastStep tells the two apart, so a failed
    // read returns nullopt rather than a partial list.
    if (st.lastStep() == SqlStatement::Step::Error) {
        m_error = m_db->errorMessage();
        return std::nullopt;
    }
    return points;
}

QString SqlGroupFateSource::lookup(double longitude, int column)
{
    // Without a connection the result is empty and m_error is left as it was.
    if (!m_db)
        return QString();
    return GroupFate::holegspTxt(*m_db, longitude, column);
}
