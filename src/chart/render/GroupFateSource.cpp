#include "chart/render/GroupFateSource.h"

#include "core/TextHelpers.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <cmath>

quint64 GroupFateSource::hexCode(const QString& hex)
{
    // The leading hexadecimal digits, as "&H" + text reads as a number: "1F,2"
    // gives 0x1F, an empty or non-hexadecimal text 0.
    quint64 value = 0;
    for (QChar c : hex) {
        const int d = QString(c).toInt(nullptr, 16);
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            break;
        value = value * 16 + quint64(d);
        if (value > (quint64(1) << 56))
            break;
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
    if (st.lastStep() == SqlStatement::Step::Error) {
        m_error = m_db->errorMessage();
        return std::nullopt;
    }
    return points;
}

QString SqlGroupFateSource::lookup(double longitude, int column)
{
    if (!m_db || !m_db->isOpen() || column < 1 || column > 6)
        return QString();
    static const char* const kColumns[] = {"ID", "GSPGrad", "GSPTKG", "GSPHex", "GSP", "GSPText"};
    SqlStatement st
        = m_db->prepare(QStringLiteral("SELECT %1 FROM GSP WHERE GSPGrad = ?1 OR GSPGrad = ?2 ORDER BY ID LIMIT 1")
                            .arg(QLatin1String(kColumns[column - 1])));
    if (!st.isValid())
        return QString();
    // Degrees longitude − 0.3 … + 0.3 in tenths, as "###.0" writes them; tables
    // written with a decimal point are found as well as those with a comma.
    for (int k = -3; k <= 3; ++k) {
        const QString degree = TextHelpers::formatNumber(longitude + k / 10.0, u"###.0");
        QString withPoint = degree;
        withPoint.replace(QLatin1Char(','), QLatin1Char('.'));
        st.reset();
        st.bind(1, degree);
        st.bind(2, withPoint);
        if (st.next())
            return st.text(0);
    }
    return QString();
}
