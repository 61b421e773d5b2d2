/*
 * Converts between the entry record and the AafRecord the AAF codec reads and writes, and turns
 * the setting Pfad_AAF into a folder. fromEntry copies the entry's fields for the writer, turning
 * "," into ";" in the identity fields and an RTF comment into plain text. apply copies a checked
 * record back into the birth-data window's draft, clears the derived fields and works out the
 * calendar flags and HFlags again from the date text. countryOf turns a country name read from a
 * file into a code through CountryNames, and startFolder takes folderPath's result only when that
 * folder exists.
 */
#include "tables/AafExchange.h"

#include "core/EntryRecord.h"
#include "tables/CountryNames.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QFileInfo>

namespace Aaf {

Prepared fromEntry(const EingRecord& e)
{
    Prepared p;
    AafRecord& r = p.record;
    // Returns the text as it is when it holds no ","; otherwise it sets commasReplaced and
    // replaces every ",", so "Müller, Hans" becomes "Müller; Hans", because aafEncode refuses a
    // "," in an identity field.
    const auto take = [&p](const QString& text) {
        if (!text.contains(u','))
            return text;
        p.commasReplaced = true;
        return QString(text).replace(u',', u';');
    };
    r.NachName = take(e[EingField::NachName]);
    r.VorName = take(e[EingField::VorName]);
    r.Art = take(e[EingField::Art]);
    r.GebDatum = take(e[EingField::GebDatum]);
    r.GebZeit = take(e[EingField::GebZeit]);
    r.OrtName = take(e[EingField::OrtName]);
    r.Land = take(e[EingField::Land]);
    // The position fields and the source are copied without change; aafEncode checks them and
    // names the first one it cannot write.
    r.JulDatum = e[EingField::JulDatum];
    r.OrtBreite = e[EingField::OrtBreite];
    r.OrtLaenge = e[EingField::OrtLaenge];
    r.ZZ = e[EingField::ZZ];
    r.SZ = e[EingField::SZ];
    r.Kommentar = TextCodec::rtfPlainText(e[EingField::Kommentar]);
    r.Quelle = e[EingField::Quelle];
    return p;
}

void apply(const AafRecord& r, EntryDraft& d, int ephIndex)
{
    EntryState& entry = d.entry;
    EingRecord& e = entry.Eing;
    e[EingField::NachName] = r.NachName;
    e[EingField::VorName] = r.VorName;
    e[EingField::Art] = r.Art;
    e[EingField::GebDatum] = r.GebDatum;
    e[EingField::GebZeit] = r.GebZeit;
    e[EingField::OrtName] = r.OrtName;
    e[EingField::Land] = r.Land;
    e[EingField::JulDatum] = r.JulDatum;
    e[EingField::OrtBreite] = r.OrtBreite;
    e[EingField::OrtLaenge] = r.OrtLaenge;
    e[EingField::ZZ] = r.ZZ;
    e[EingField::SZ] = r.SZ;
    e[EingField::Quelle] = r.Quelle;
    e[EingField::Kommentar] = r.Kommentar;
    for (const int f : {EingField::UTDatum, EingField::UTZeit, EingField::HTitel, EingField::Subtitle1,
             EingField::Subtitle2, EingField::Subtitle3, EingField::ZoneName})
        e[size_t(f)].clear();

    // The calendar travels in the date text; the flag word follows it so that
    // the birth-data window's decoding keeps it.
    const QString date = r.GebDatum.trimmed();
    // The flags come only from the trimmed date text: "12.03.1500 jul" sets Flg_Jul, and any "-",
    // as in "01.01.-0500", sets Flg_BC.
    entry.Flg_Jul = date.endsWith(QLatin1String("jul"), Qt::CaseInsensitive);
    entry.Flg_BC = date.contains(u'-');
    entry.HTypNr = 0;
    // Both flags and HTypNr are set before this line because encodeHFlags takes them from entry;
    // field Flags then gets the same value as decimal text.
    entry.HFlags = Module1::encodeHFlags({entry.Flg_Jul, entry.Flg_BC, ephIndex, entry.HTypNr});
    e[EingField::Flags] = QString::number(entry.HFlags);

    entry.HorRecNr = 0;
    d.flg_AAF_Read = !r.Kommentar.isEmpty();
}

bool isCountryName(const QString& land)
{
    // Blank-trimmed text of more than two characters is a name: "DE" and " DE " are codes, "USA"
    // is a name, and empty text counts as a code.
    return land.trimmed().size() > 2;
}

FileCountry countryOf(const QString& land, const CountryNames& names)
{
    if (!isCountryName(land))
        return FileCountry {land, QString()};
    const QString code = names.code(land);
    if (!code.isEmpty())
        return FileCountry {code, QString()};
    // An unknown name leaves the country empty; the note quotes at most 40 characters of the
    // trimmed name.
    return FileCountry {QString(),
        QStringLiteral("Das Land „%1“ der Datei ist nicht bekannt; bitte das Länderkürzel eintragen.")
            .arg(land.trimmed().left(40))};
}

QString folderPath(const QString& pfadAAF, const QString& documents)
{
    static const QString prefix = QStringLiteral("Documents/");
    // The prefix is matched in any letter case, so "documents/AAF" becomes the Documents folder
    // plus "/AAF", cleaned of "." and "..".
    if (pfadAAF.startsWith(prefix, Qt::CaseInsensitive))
        return QDir::cleanPath(QDir(documents).filePath(pfadAAF.mid(prefix.size())));
    if (QDir::isAbsolutePath(pfadAAF))
        return QDir::cleanPath(pfadAAF);
    return QString();
}

QString startFolder(const QString& pfadAAF, const QString& documents)
{
    const QString path = folderPath(pfadAAF, documents);
    const QFileInfo info(path);
    // Empty when the setting names no folder, or when the path does not exist or is a file.
    if (path.isEmpty() || !info.isDir())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

}
