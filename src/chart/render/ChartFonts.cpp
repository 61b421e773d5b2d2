#include "chart/render/ChartFonts.h"

#include "core/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace ChartFonts {

QString family(const QString& programName)
{
    // The condensed cut: the page's tables are laid out for a narrow "System"
    // face, and DejaVu Sans itself cuts a position such as 29º59'59" Waa R.
    if (programName.isEmpty() || programName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Condensed");
    if (programName.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0
        || programName.compare(QLatin1String("Lucida Console"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Mono");
    return programName;
}

QFont font(const QString& programName, double deviceSize, bool bold, int dpi)
{
    QFont f(family(programName));
    // QFont sizes are points of the target's resolution; the chart's sizes are
    // device units, i.e. points at 72 per inch.
    const double points = deviceSize * 72.0 / (dpi > 0 ? dpi : 72);
    f.setPointSizeF(points > 0 ? points : 0.01);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool loadGlyphFont(const QString& resourceDir)
{
    if (glyphFontAvailable())
        return true;
    const QString dir = resourceDir.isEmpty() ? PlatformPaths::resources() : resourceDir;
    const QString path = QDir(dir).filePath(kGlyphFileName);
    if (!QFileInfo(path).isFile())
        return false;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return false;
    return QFontDatabase::applicationFontFamilies(id).contains(kGlyphFamily);
}

bool glyphFontAvailable()
{
    return QFontDatabase::families().contains(kGlyphFamily);
}

}
