/*
 * Computes the age point from cusps, house widths and body longitudes. AlterAusGrad turns a degree
 * into an age; Calc_Ausl turns an age, read from a reference date or a degree, into the start,
 * forward and backward points, the table texts and their aspects to the bodies. RhythmSel and
 * RhythmChange write rhythm, unit and the degree-per-year flag into the trigger state, which the
 * state-bound Calc_Ausl then reads from m1().
 */
#include "engine/AgePoint.h"

#include "core/Angles.h"
#include "core/Calendar.h"
#include "core/TextHelpers.h"

#include <cmath>
#include <optional>

namespace AgePoint {

namespace {

double at(std::span<const double> v, int i)
{
    // Out-of-range indexes, negative ones included, read as 0.0.
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0;
}

QString rightAligned10(const QString& text)
{
    // Pads on the left to 10 characters; a longer text keeps only its last 10.
    return text.size() >= 10 ? text.right(10) : QString(10 - text.size(), u' ') + text;
}

// The reference date as the age was read from it ("dd.MM.yyyy", " jul" kept);
// empty when it holds no day, month and year.
std::optional<QString> referenceDate(const QString& datum, const QDate& today)
{
    const Module1::SimpleDate d = Module1::StringToDate(datum, today);
    // Year 0 counts as unreadable; the Julian mark is taken from the end of the raw text, ignoring
    // case and blanks.
    if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12 || d.year == 0)
        return std::nullopt;
    const bool julian = datum.trimmed().endsWith(QLatin1String("jul"), Qt::CaseInsensitive);
    return Module1::formatDate(d.day, d.month, d.year, julian);
}

int validStart(int start)
{
    const int e = std::max(0, start);
    // Negative starts and starts above 24 both fall back to 0, cusp 1.
    return e <= 24 ? e : 0;
}

}

double startLongitude(std::span<const double> pl, std::span<const double> hs, double lilith, int start)
{
    const int e = validStart(start);
    if (e < 12)
        return at(hs, e);
    if (e < 24)
        return at(pl, e - 12);
    return lilith;
}

double AlterAusGrad(double x, std::span<const double> hs, std::span<const double> hswidth, std::span<const double> pl,
    double lilith, double rhythm, int start, double auslfaktor, bool gradProJahr)
{
    std::array<double, 13> c {};
    for (int i = 0; i < 12; ++i)
        c[size_t(i)] = at(hs, i);
    c[12] = c[0];
    int j = 0;
    for (; j < 12; ++j) {
        const double from = c[size_t(j)];
        const double to = c[size_t(j) + 1];
        // A degree on a cusp belongs to the house that begins there.
        if (from > to) {
            // A house spanning 0°: x = 5 with cusps 350 and 20 is lifted to 365, so it lies 15°
            // into the house.
            if (x >= from && x < to + 360.0)
                break;
            if (x + 360.0 >= from && x < to) {
                x += 360.0;
                break;
            }
        } else if (x >= from && x < to) {
            break;
        }
    }
    const int s = validStart(start);
    if (gradProJahr)
        return std::fabs(x - startLongitude(pl, hs, lilith, s));
    // A degree in no house (cusps that do not go round the circle) counts
    // from cusp 1.
    const int house = j < 12 ? j : 12;
    const double width = at(hswidth, house);
    // Houses passed since the start, taken modulo 12 even for body or Lilith starts.
    const int m = ((house + 12 - s) % 12 + 12) % 12;
    const double inHouse = width == 0.0 ? 0.0 : std::fabs(x - c[size_t(house)]) / (width / rhythm);
    // Worked: width 30, rhythm 7, x 10° past cusp 4, start 0: inHouse = 10 / (30/7) = 2.33, m = 3,
    // age = (2.33 + 21) × 1 = 23.33 years.
    return (inHouse + m * rhythm) * auslfaktor;
}

AgePointResult Calc_Ausl(const AgePointInput& in)
{
    AgePointResult r;
    const QString& b = in.birthDate;
    const int e = validStart(in.start);
    r.age = in.degree < 0.0
        ? Module1::AlterAusDatum(b, in.datum, in.chartKind, in.today)
        : AlterAusGrad(in.degree, in.hs, in.hswidth, in.pl, in.lilith, in.rhythm, e, in.auslfaktor, in.gradProJahr);
    double s = startLongitude(in.pl, in.hs, in.lilith, e);
    int k = e;
    if (in.degree >= 0.0) {
        s = Java::fmod360(in.degree);
    } else if (!in.gradProJahr) {
        // k becomes the first of cusps 1-12 with exactly the start longitude; start 0 thus gives
        // 12, the repeat of cusp 1, unless another cusp matches, and the modulo 12 below treats
        // both alike.
        for (int i = 1; i <= 12; ++i) {
            if (at(in.hs, i) == s) {
                k = i;
                break;
            }
        }
    }
    double p1 = 0.0;
    double p2 = 0.0;
    if (in.gradProJahr) {
        p1 = Java::fmod360(s + r.age);
        p2 = Java::fmod360(s - r.age);
    } else {
        const bool months = TextHelpers::sameText(in.unit, u"M");
        // z is the number of houses travelled, modulo 12; in unit M the age is first turned into
        // months.
        double z = Java::fmod(months ? r.age * 12.0 / in.rhythm : r.age / in.rhythm, 12.0);
        // No rhythm (0) or no age: the points stay at the start house.
        if (!std::isfinite(z))
            z = 0.0;
        // Forward and backward house: k 12, z 3.33 gives q = floor(27.33 mod 12) = 3 and rr =
        // floor(20.67 mod 12) = 8.
        const int q = int(std::floor(Java::fmod(std::fabs(k + 12 + z), 12.0)));
        const int rr = int(std::floor(Java::fmod(std::fabs(k + 12 - z), 12.0)));
        const double f = Java::frac(z);
        // The forward point lies f of house q's width past its cusp, the backward one (1 - f) of
        // house rr's width past its cusp; f 0.33 gives hs[3] + 0.33 × width 3 and hs[8] + 0.67 ×
        // width 8.
        p1 = Java::fmod360(at(in.hs, q) + at(in.hswidth, q) * f);
        p2 = f == 0.0 ? at(in.hs, rr) : Java::fmod360(at(in.hs, rr) + at(in.hswidth, rr) * (1.0 - f));
    }
    r.AuslP = {s, p1, p2, 0.0};

    // Whole years by which the date of a Septar chart lies from the birth date.
    qint64 n = TextHelpers::leadingInt(in.chartKind);
    // A leading 3 gives n = 2, -3 gives -2, none gives 0; the dates of ages are moved back by n
    // years.
    n = n > 0 ? n - 1 : (n < 0 ? n + 1 : 0);
    // w is one round of all 12 houses in years, e.g. 84 for rhythm 7 in unit J.
    const double w = 12.0 * in.rhythm * in.auslfaktor;
    auto dateAt = [&b](double age) { return Module1::DateFromAge(b, age).value_or(QString()); };
    const QString two = QStringLiteral("  ");
    const QString& unit = in.unit;
    // The date of the age: the reference date itself when the age was read
    // from one. The age counts months of a twelfth and days of a 365th of a
    // year, so the way back through Julian years can miss it by a day.
    std::optional<QString> reference;
    if (in.degree < 0.0)
        reference = referenceDate(in.datum, in.today);
    const QString dateOfAge = reference ? *reference : dateAt(r.age - n);

    r.aktuell[1] = rightAligned10(TextHelpers::formatNumber(r.age, u"###0.0") + unit + two) + dateOfAge;
    QString label;
    if (!in.gradProJahr) {
        // tl is taken from the rounded text of tn so both shown figures add up to the rhythm: w
        // 84, age 23.3 gives 60.7, tn 4.7, tl 2.3.
        const QString tn = TextHelpers::formatNumber(Java::fmod(w - r.age, in.rhythm), u"0.0");
        const QString tl = TextHelpers::formatNumber(in.rhythm - TextHelpers::leadingNumber(tn), u"0.0");
        label = QString::number(in.rhythm) + u' ' + unit + two;
        r.aktuell[2]
            = rightAligned10(TextHelpers::formatNumber(w - r.age, u"-###0.0") + unit + two) + dateAt(w - r.age - n);
        r.aktuell[3] = u' ' + tn + unit + two + tl + unit + two + QString(10, u' ');
    } else {
        label = QStringLiteral("1 G/2") + unit + two;
        r.aktuell[2] = rightAligned10(TextHelpers::formatNumber(r.age, u"-###0.0") + unit + two) + dateOfAge;
        r.aktuell[3] = QString(10, u' ');
    }
    r.aktuell[0] = rightAligned10(label) + two + b;
    r.subtitle3 = QStringLiteral("Aktuell: ") + dateOfAge;
    // The fourth AuslP value gets no column in Calc_AuslAsp.
    r.auslAsp = Aspects::Calc_AuslAsp(in.pl, r.AuslP, 0, in.aspwert, in.orbis);
    return r;
}

void RhythmSel(TriggerState& t, const QStringList& rows, int selected)
{
    if (selected < 0 || selected >= rows.size())
        return;
    t.RhPos = selected;
    const QString row = rows.at(selected);
    const QString last = row.right(1);
    // J means years, M months of a twelfth year each; G leaves unit and factor as they are and
    // only switches to one degree per year.
    if (TextHelpers::sameText(last, u"J")) {
        t.auslfaktor = 1.0;
        t.AuslFaktorChr = QStringLiteral("J");
        t.Flg_GradproJahr = false;
    } else if (TextHelpers::sameText(last, u"M")) {
        t.auslfaktor = 1.0 / 12.0;
        t.AuslFaktorChr = QStringLiteral("M");
        t.Flg_GradproJahr = false;
    } else if (TextHelpers::sameText(last, u"G")) {
        t.Flg_GradproJahr = true;
    }
    t.rhythmus = TextHelpers::leadingNumber(row);
}

bool RhythmChange(
    TriggerState& t, const QStringList& rows, int selected, const std::function<void(int)>& setChartRhythmRow)
{
    // A row whose leading number is 0 is refused, so this path never sets a rhythm of 0.
    if (selected < 0 || selected >= rows.size() || TextHelpers::leadingNumber(rows.at(selected)) == 0.0)
        return false;
    RhythmSel(t, rows, selected);
    if (setChartRhythmRow)
        setChartRhythmRow(t.RhPos);
    return true;
}

void Calc_Ausl(const QString& datum, std::span<const double> bodies, std::span<const double> cusps, double rhythm,
    int start, double degree)
{
    ChartState& s = m1();
    AgePointInput in;
    in.birthDate = s.entry.Eing[EingField::GebDatum];
    in.chartKind = s.entry.Eing[EingField::HTitel];
    in.datum = datum;
    in.pl = bodies;
    in.lilith = s.chart.lilith;
    in.hs = cusps;
    in.hswidth = s.chart.hswidth;
    in.rhythm = rhythm;
    in.auslfaktor = s.trigger.auslfaktor;
    in.unit = s.trigger.AuslFaktorChr;
    in.gradProJahr = s.trigger.Flg_GradproJahr;
    in.start = start;
    in.degree = degree;
    in.today = QDate::currentDate();
    in.aspwert = s.tables.aspwert;
    in.orbis = s.tables.orbis;
    const AgePointResult r = Calc_Ausl(in);
    s.trigger.AuslP = r.AuslP;
    for (int i = 0; i < 4; ++i)
        s.trigger.aktuell[size_t(i)] = r.aktuell[size_t(i)];
    s.entry.Eing[EingField::Subtitle3] = r.subtitle3;
    // Rebuilt at 12 × 12 on every call before the copy.
    s.trigger.auslAsp = QVector<QVector<int>>(12, QVector<int>(12, 0));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            s.trigger.auslAsp[i][j] = r.auslAsp[size_t(i)][size_t(j)];
}

}
