#include "tables/ui/AafCommands.h"

#include "app/AppContext.h"
#include "app/FileTypes1.h"
#include "app/ProgramDatabase.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/BirthEntry.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"
#include "tables/AafCodec.h"
#include "tables/AafExchange.h"
#include "tables/CountryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AafCommands {

namespace {

// The plain-text file type with the exchange files' ending first: the
// platform's save dialog gives the proposed name the ending of the filter's
// first pattern, which would make "Muster_Anna_0.AAF" a ".txt" file.
QStringList aafNameFilters()
{
    QStringList filters = FileTypes1::dialogNameFilters(FileTypes1::Text().name);
    if (filters.isEmpty())
        return filters;
    QString& text = filters.first();
    const qsizetype open = text.lastIndexOf(u'(');
    if (open < 0 || !text.endsWith(u')'))
        return filters;
    QStringList patterns = text.mid(open + 1, text.size() - open - 2).split(u' ', Qt::SkipEmptyParts);
    patterns.removeIf([](const QString& p) { return p.compare(QLatin1String("*.aaf"), Qt::CaseInsensitive) == 0; });
    patterns.prepend(QStringLiteral("*.aaf"));
    patterns.prepend(QStringLiteral("*.AAF"));
    text = text.left(open + 1) + patterns.join(u' ') + u')';
    return filters;
}

FileChoice saveChoice(const QString& startFolder, const QString& suggestedName)
{
    FileChoice choice;
    choice.title = QStringLiteral("AAF sichern");
    choice.start = startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
    choice.nameFilters = aafNameFilters();
    choice.acceptLabel = QStringLiteral("Sichern");
    // The dialog adds the ending before it asks about replacing a file.
    choice.defaultSuffix = QStringLiteral("AAF");
    return choice;
}

FileChoice openChoice(const QString& startFolder)
{
    FileChoice choice;
    choice.title = QStringLiteral("AAF auswählen");
    choice.start = startFolder;
    choice.nameFilters = aafNameFilters();
    return choice;
}

}

QString dialogFolder()
{
    // Made when missing, as the program's other folders are.
    const QString folder = Aaf::folderPath(m1().paths.Pfad_AAF, PlatformPaths::documents());
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return Aaf::startFolder(m1().paths.Pfad_AAF, PlatformPaths::documents());
}

bool AAF_Save(const AppDialogs& dialogs, QWidget* parent)
{
    const ChartState& s = m1();
    const Aaf::Prepared prepared = Aaf::fromEntry(s.entry.Eing);
    const AafResult<QByteArray> bytes = Aaf::aafEncode(prepared.record);
    if (!bytes) {
        MessageSink::show(QStringLiteral("Das AAF kann nicht geschrieben werden: %1 ist fehlerhaft.")
                              .arg(bytes.error->field),
            MessageSink::Kind::Warning);
        return true;
    }
    QString path
        = dialogs.saveFile(parent, saveChoice(dialogFolder(), Aaf::fileName(prepared.record, s.entry.HorRecNr)));
    if (path.isEmpty())
        return true;
    // A name without an ending gets the exchange files' own (the platform's
    // dialog has added it already).
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".AAF");
    if (const WholeFile::Result written = WholeFile::write(path, bytes.value); !written) {
        MessageSink::show(QStringLiteral("Das Textfile kann nicht erstellt werden: ") + path + QStringLiteral("\n\n")
                + written.reason,
            MessageSink::Kind::Error);
        return true;
    }
    if (prepared.commasReplaced)
        MessageSink::show(QStringLiteral("Kommas in Namen wurden durch ; ersetzt."));
    return true;
}

bool AAF_Read(const AppDialogs& dialogs, WindowRegistry& windows, QWidget* parent)
{
    const QString path = dialogs.openFile(parent, openChoice(dialogFolder()));
    if (path.isEmpty())
        return true;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageSink::show(QStringLiteral("Das File <%1> kann nicht gelesen werden.").arg(name), MessageSink::Kind::Warning);
        return true;
    }
    // One byte more than the reader takes, so an oversized file shows as such.
    const QByteArray bytes = file.read(Aaf::kMaxReadBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        MessageSink::show(QStringLiteral("Das File <%1> kann nicht gelesen werden.").arg(name), MessageSink::Kind::Warning);
        return true;
    }
    int records = 0;
    const AafResult<AafRecord> read = Aaf::aafDecode(bytes, &records);
    if (!read) {
        // A file that begins as an AAF file is told what is wrong with it.
        MessageSink::show(read.error->text.isEmpty()
                ? QStringLiteral("Das File <%1> ist kein AAF-Textfile.").arg(name)
                : QStringLiteral("Das File <%1> kann nicht eingelesen werden. %2").arg(name, read.error->text),
            MessageSink::Kind::Warning);
        return true;
    }
    AafRecord record = read.value;
    QStringList notes;
    if (records > 1)
        notes << QStringLiteral("Die Datei enthält %1 Datensätze; eingelesen wurde der erste.").arg(records);
    if (Aaf::isCountryName(record.Land)) {
        // Our German names first (the user may have added some), then ISO's English ones.
        CountryNames names;
        names.addTable(ProgramDatabase::current());
        names.addIsoCodes(CountryNames::isoCodesFile());
        const Aaf::FileCountry country = Aaf::countryOf(record.Land, names);
        record.Land = country.land;
        if (!country.note.isEmpty())
            notes << country.note;
    }
    // A comment window still open edits the chart's comment: its edits go
    // there and the save dialog is offered, before the record read opens a
    // comment window of its own. Its "Abbruch" keeps the window with its
    // words, and the record is not taken.
    if (!windows.close(WindowSlot::Kommentar))
        return true;
    // The birth-data window fills its fields when it opens: an open one is
    // opened anew over the record read (what it held goes).
    windows.close(WindowSlot::GebDaten);
    // The record goes into the window's own copy of the entry; it becomes the
    // chart only through the window's "Berechnen".
    ChartState& s = m1();
    BirthEntry::openForFile(s);
    Aaf::apply(record, s.draft, s.tables.ephIndex);
    // The birth-data window shows this under its fields; no box of its own.
    s.draft.aafNote = notes.join(u' ');
    if (!windows.open(WindowSlot::GebDaten))
        BirthEntry::drop(s);
    return true;
}

}
