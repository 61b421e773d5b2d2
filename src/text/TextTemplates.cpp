/*
 * Locates the template folders and lists their files, then computes a chart's values and writes
 * them into a template. verbundValues turns longitudes into house numbers through houseOf and into
 * sign indices through signOf. It picks one row of kGroups by the quadrant of the first body and
 * one entry of kSignRuler by the sign of cusp 9. fillPlaceholders then writes such values over the
 * placeholders of a document.
 */
#include "text/TextTemplates.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace TextTemplates {

QString interpretationFolder(const QString& configured, const QString& documents)
{
    // Only the blank test trims; a configured path is returned exactly as given.
    if (!configured.trimmed().isEmpty())
        return configured;
    if (documents.isEmpty())
        return QString();
    return QDir(documents).filePath(QStringLiteral("VendrakolloDoks/AstroTextFiles"));
}

QString subFolder(const QString& interpretationFolder, const QString& sub)
{
    const QFileInfo base(interpretationFolder);
    if (interpretationFolder.isEmpty() || !base.isAbsolute() || !base.isDir())
        return QString();
    QDir dir(base.absoluteFilePath());
    // When sub exists as a plain file, mkdir is skipped and the isDir test below gives the empty
    // result.
    if (!dir.exists(sub) && !dir.mkdir(sub))
        return QString();
    const QFileInfo made(dir.filePath(sub));
    return made.isDir() ? made.absoluteFilePath() : QString();
}

QStringList templateNames(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden())
            continue;
        const QString suffix = entry.fileName().right(4);
        if (suffix.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0
            || suffix.compare(QLatin1String(".rtf"), Qt::CaseInsensitive) == 0)
            names << entry.fileName();
    }
    return names;
}

int houseOf(double x, const std::array<double, 18>& hs, const std::array<double, 15>& width)
{
    // Each cusp from 0 to 12 is tried together with the cusp after it. Example: cusp 11 at 350,
    // cusp 12 at 20, longitude 10, no earlier cusp matching: the range test fails, but cusp 12
    // lies below cusp 11 and 10 < 20, so the result is 12.
    for (size_t i = 0; i <= 12; ++i) {
        if ((hs[i] <= x && x < hs[i] + width[i]) || (hs[i + 1] < hs[i] && x < hs[i + 1]))
            return int(i) + 1;
    }
    return 14;
}

namespace {

int signOf(double longitude)
{
    // Example: 359.9 truncates to 359, and 359 / 30 gives 11.
    return (int(std::trunc(longitude)) / 30) % 12;
}

struct GroupRow {
    int members[3];
    int signs[3]; // sign table index, Aries 1
    double house4;
    double house5;
};

constexpr GroupRow kGroups[4] = {
    {{4, 3, 2}, {1, 2, 3}, 30, 90},
    {{1, 0, 2}, {4, 5, 6}, 120, 180},
    {{5, 9, 3}, {9, 8, 7}, 240, 180},
    {{8, 7, 6}, {12, 11, 10}, 330, 270},
};

constexpr int kSignRuler[12] = {4, 3, 2, 1, 0, 2, 3, 9, 5, 6, 7, 8};

}

std::array<QString, 19> verbundValues(const std::array<double, 12>& pl, const std::array<double, 18>& hs,
    const std::array<double, 15>& width, const QStringList& plzt, const QStringList& tkzt)
{
    const auto house = [&](double x) { return QString::number(houseOf(x, hs, width)); };
    const auto signName = [&](double x) { return tkzt.value(signOf(x) + 1); };
    // Example: a first body at 200.7 gives 200 / 90 = 2, so row 2; the clamp keeps 360 and above
    // at row 3 and values below -89 at row 0.
    const int q = std::clamp(int(std::trunc(pl[0])) / 90, 0, 3);
    const GroupRow& row = kGroups[q];
    std::array<QString, 19> vb;
    vb[0] = house(pl[0]);
    for (int k = 0; k < 3; ++k)
        vb[size_t(1 + k)] = tkzt.value(row.signs[k]);
    vb[4] = house(row.house4);
    vb[5] = house(row.house5);
    for (int k = 0; k < 3; ++k) {
        const int g = row.members[k];
        vb[size_t(6 + 3 * k)] = plzt.value(g);
        vb[size_t(7 + 3 * k)] = house(pl[size_t(g)]);
        vb[size_t(8 + 3 * k)] = signName(pl[size_t(g)]);
    }
    // The sign of cusp 9 picks the ruler; vb[15] names that sign through the 1-based index of the
    // sign names.
    const int m = signOf(hs[9]);
    const int r = kSignRuler[m];
    vb[15] = tkzt.value(m + 1);
    vb[16] = plzt.value(r);
    vb[17] = house(pl[size_t(r)]);
    vb[18] = signName(pl[size_t(r)]);
    return vb;
}

int fillPlaceholders(QTextDocument& document, const std::array<QString, 21>& values)
{
    int replaced = 0;
    // Every \vb_ placeholder is filled before any \ap_ one, so a \vb_ value that holds an \ap_
    // placeholder is filled in the second pass.
    for (const char* form : {"\\vb_", "\\ap_"}) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Two digits, so index 3 gives "\vb_03". find with its default flags ignores letter
            // case.
            const QString placeholder = QString::fromLatin1(form) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            QTextCursor found = document.find(placeholder, 0);
            while (!found.isNull()) {
                // insertText takes the format of the placeholder's first character.
                found.insertText(values[i]);
                ++replaced;
                // The search resumes behind the inserted value, so a value that contains its own
                // placeholder does not loop.
                found = document.find(placeholder, found.position());
            }
        }
    }
    return replaced;
}

}
