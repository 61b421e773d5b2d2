#include "engine/GroupFate.h"

#include "core/TextHelpers.h"
#include "db/SqlConnection.h"

namespace GroupFate {

namespace {

// LIKE pattern for "ends with text": the text's own % and _ match themselves.
QString endsWithPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped;
}

}

QString dayKey(const QString& date)
{
    return date.mid(0, 2) + u'/' + date.mid(3, 2);
}

QString holegs(SqlConnection& db, const QString& date, const QString& country)
{
    if (!db.isOpen())
        return QStringLiteral(" ");
    SqlStatement st
        = db.prepare(QStringLiteral("SELECT * FROM GS WHERE GSDat LIKE ?1 ESCAPE '\\' AND GSLand LIKE ?2 ESCAPE '\\'"));
    if (!st.isValid())
        return QStringLiteral(" ");
    st.bind(1, endsWithPattern(dayKey(date)));
    st.bind(2, endsWithPattern(country.trimmed()));
    if (!st.next() || st.columnCount() < 4)
        return QStringLiteral(" ");
    return st.text(3);
}

QString holegspTxt(SqlConnection& db, double degree, int column)
{
    if (!db.isOpen() || column < 1)
        return QString();
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM GSP WHERE GSPGrad = ?1 OR GSPGrad = ?2"));
    if (!st.isValid() || column > st.columnCount())
        return QString();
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

GroupFateTexts SetGSPs(
    SqlConnection& db, std::span<const double> pl, std::span<const double> hs, const EingRecord& eing)
{
    GroupFateTexts t;
    auto at = [](std::span<const double> v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    t.SoGSP = holegspTxt(db, at(pl, 0), 5);
    t.MCGSP = holegspTxt(db, at(hs, 9), 5);
    t.ACGSP = holegspTxt(db, at(hs, 0), 5);
    t.GS = holegs(db, eing[EingField::GebDatum], eing[EingField::Land]);
    return t;
}

}
