#include "db/TableImport.h"

#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/GlyphCodes.h"
#include "db/ProgressReporter.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <atomic>
#include <cmath>
#include <limits>

namespace Datenbank {

namespace {

const QChar kPilcrow(0x00B6);

// Bytes of the file read at a time: memory stays the same whatever its size.
constexpr qint64 kChunkBytes = 1 << 20;

// Whether the bytes fed so far are a text file (see isTextData), and the
// progress maximum of their text, one chunk at a time.
class TextScan {
public:
    explicit TextScan(bool horoskope)
        : m_horoskope(horoskope)
    {
    }
    void feed(const QByteArray& bytes)
    {
        if (bytes.contains('\0'))
            m_nul = true;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r') || b == 0x7F)
                m_control = true;
        }
        m_maximum += importProgressMaximum(m_utf8.decode(bytes), m_horoskope);
    }
    bool isText() const { return !m_nul && (!m_utf8.hasError() || !m_control); }
    int maximum() const { return m_maximum; }

private:
    bool m_horoskope;
    QStringDecoder m_utf8 {QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    bool m_nul = false;
    bool m_control = false;
    int m_maximum = 0;
};

// The lines of a UTF-8 file, read a chunk at a time: split at CR, LF or
// CR LF, each with the line end that closed it (empty for the last line
// without one). Empty lines stay (they matter inside comments); a byte order
// mark at the start is dropped.
class LineReader {
public:
    explicit LineReader(QIODevice& in)
        : m_in(in)
    {
    }
    bool next(QString& text, QString& end)
    {
        for (;;) {
            for (; m_scan < m_buffer.size(); ++m_scan) {
                const QChar c = m_buffer.at(m_scan);
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    continue;
                // A CR at the end of the chunk may be the start of CR LF.
                if (c == QLatin1Char('\r') && m_scan + 1 == m_buffer.size() && !m_atEnd)
                    break;
                const qsizetype endLength = c == QLatin1Char('\r') && m_scan + 1 < m_buffer.size()
                        && m_buffer.at(m_scan + 1) == QLatin1Char('\n')
                    ? 2
                    : 1;
                text = m_buffer.mid(m_start, m_scan - m_start);
                end = m_buffer.mid(m_scan, endLength);
                m_scan += endLength;
                m_start = m_scan;
                return true;
            }
            if (m_atEnd) {
                if (m_start >= m_buffer.size())
                    return false;
                text = m_buffer.mid(m_start);
                end.clear();
                m_start = m_scan = m_buffer.size();
                return true;
            }
            m_buffer.remove(0, m_start);
            m_scan -= m_start;
            m_start = 0;
            const QByteArray bytes = m_in.read(kChunkBytes);
            m_atEnd = bytes.isEmpty();
            m_buffer += m_utf8.decode(bytes);
            if (m_first && !m_buffer.isEmpty()) {
                m_first = false;
                if (m_buffer.startsWith(QChar(0xFEFF)))
                    m_buffer.remove(0, 1);
            }
        }
    }

private:
    QIODevice& m_in;
    QStringDecoder m_utf8 {QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QString m_buffer;
    qsizetype m_start = 0; // the line being read
    qsizetype m_scan = 0; // where the search for its end goes on
    bool m_atEnd = false;
    bool m_first = true;
};

bool parseWholeNumber(const QString& text, qint64* value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

// HRecNr values present in Horoskope, kept up to date by the import so the
// look-up needs no query per record.
QSet<qint64> storedRecordNumbers(SqlConnection& db)
{
    QSet<qint64> numbers;
    SqlStatement st = db.prepare(QStringLiteral("SELECT HRecNr FROM Horoskope"));
    while (st.next()) {
        const QVariant v = st.value(0);
        if (v.typeId() == QMetaType::LongLong) {
            numbers.insert(v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            if (std::isfinite(d) && std::fabs(d) < 9.2e18 && d == std::trunc(d)) // 1e23 is no record number
                numbers.insert(qint64(d));
        }
    }
    return numbers;
}

}

int importProgressMaximum(const QString& text, bool horoskope)
{
    return int(text.count(horoskope ? kPilcrow : QChar(QLatin1Char('\r'))));
}

qint64 leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

bool isTextData(const QByteArray& bytes)
{
    TextScan scan(false);
    scan.feed(bytes);
    return scan.isText();
}

ImportResult ImportTxt2Table(SqlConnection& db, const QString& file, const QString& table, const ImportOptions& options)
{
    ImportResult result;
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    const QFileInfo info(file);

    if (!info.isFile() || !info.isReadable()) {
        progress->close();
        MessageSink::show(
            QStringLiteral("Das File:\n%1\nkonnte nicht geöffnet werden, oder ist nicht lesbar. ").arg(info.fileName()),
            MessageSink::Kind::Error);
        result.outcome = ImportOutcome::FileUnreadable;
        return result;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        progress->close();
        MessageSink::show(
            QStringLiteral("Import Fehler\n\nEs gab einen Fehler beim Öffnen der Datei: %1").arg(info.fileName()),
            MessageSink::Kind::Error);
        result.outcome = ImportOutcome::FileNotOpened;
        return result;
    }
    // A first pass checks the bytes and counts the records for the progress;
    // the import then reads the file again, line by line.
    const DbSchema::Name tableName = DbSchema::tableName(db, table);
    const bool isHoroskope = tableName && tableName->compare(QLatin1String("Horoskope"), Qt::CaseInsensitive) == 0;
    TextScan scan(isHoroskope);
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunkBytes);
        if (bytes.isEmpty())
            break;
        scan.feed(bytes);
    }
    // A binary file would give thousands of garbage rows: refused before the
    // table is touched.
    if (!scan.isText() || !in.seek(0)) {
        progress->close();
        MessageSink::show(
            QStringLiteral("Die Datei %1 ist keine Textdatei.").arg(info.fileName()), MessageSink::Kind::Error);
        result.outcome = ImportOutcome::NotText;
        return result;
    }

    if (!tableName.read()) {
        // Another program holds the file: told as the change refused, not as
        // a table missing.
        progress->close();
        Module1::DisplayDatabaseError(db, true);
        result.outcome = ImportOutcome::Failed;
        return result;
    }
    if (!tableName) {
        progress->close();
        MessageSink::show(
            QStringLiteral("Die Tabelle \"%1\" gibt es in der Datenbank nicht.").arg(table), MessageSink::Kind::Error);
        result.outcome = ImportOutcome::UnknownTable;
        return result;
    }
    const bool isGS = tableName->compare(QLatin1String("GS"), Qt::CaseInsensitive) == 0;
    const bool isGSP = tableName->compare(QLatin1String("GSP"), Qt::CaseInsensitive) == 0;
    const QStringList plz = options.plz ? *options.plz : m1().tables.plz;

    progress->setTitle(QStringLiteral("Datensätze importieren..."));
    progress->setInfo(*tableName + QStringLiteral(" importieren"));
    const int maximum = scan.maximum();
    progress->setMaximum(maximum);

    // The rows go in over a connection of the import's own to the same file
    // (same key): what runs on a thread (opening it, counting the table and
    // reading its record numbers, the commit, each a second with a million
    // charts) then never uses the caller's connection, through which the
    // windows go on painting their lists. The import's own progress window is
    // up meanwhile. A connection in memory, a file the caller's connection
    // holds (SqlConnection::holdFile), or one that does not open a second
    // time (locked, say), is written here over the caller's.
    const SqlConnection::Source source
        = db.isOpen() && !db.inTransaction() && !db.holdsFile() ? db.source() : SqlConnection::Source();
    SqlConnection own;
    bool ownOpened = false;
    // On its thread it is work aside that writes: it waits for the
    // program's own locks until they let go (a list's page read while the
    // windows paint). Past a second its window offers "Abbruch", which ends
    // the step under way (a wait, a statement) at once, as the quit does:
    // nothing is imported.
    SqlStop stop;
    const auto onThread = [&](const std::function<void()>& work) {
        LongWork::runOnThread(
            QStringLiteral("Datensätze importieren..."), *tableName + QStringLiteral(" importieren"),
            [&] {
                const SqlConnection::OwnWriting writing(stop.flag());
                if (!stop.enter(own))
                    return;
                work();
                stop.leave();
            },
            [&stop] { return stop.stop(); });
    };
    if (!source.path.isEmpty() && LongWork::Wait::canTurnEventLoop())
        onThread([&] { ownOpened = ReadAside::openAside(own, source, true); });
    SqlConnection& out = ownOpened ? own : db;
    const auto aside = [&](const std::function<void()>& work) {
        if (ownOpened)
            onThread(work);
        else
            work();
    };
    // "Abbruch" of a step aside: rolled back, the table as it was.
    const auto stopped = [&] {
        if (!stop.stopped())
            return false;
        out.rollback();
        progress->close();
        result.outcome = ImportOutcome::Aborted;
        result.records = 0;
        return true;
    };
    if (stopped())
        return result;

    auto fail = [&](ImportOutcome outcome) {
        // The progress window goes before the message comes.
        progress->close();
        // Rolled back before the message waits for the user: the file is
        // free for the program's readings meanwhile.
        Module1::DisplayDatabaseError(out, true);
        result.outcome = outcome;
        result.records = 0;
        return result;
    };

    if (!out.begin())
        return fail(ImportOutcome::Failed);
    if (options.beforeImport && !options.beforeImport(out))
        return fail(ImportOutcome::Failed);

    // Another program may have taken the file since the table was looked up:
    // not read, told as the change refused, nothing imported.
    const DbSchema::Names found = DbSchema::columnNames(out, *tableName);
    if (!found.read())
        return fail(ImportOutcome::Failed);
    const QStringList columns = *found;
    const auto indexOf = [&columns](const char* name) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            if (columns.at(k).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(k);
        }
        return -1;
    };
    const int hrecCol = isHoroskope ? indexOf("HRecNr") : -1;
    // Counted and read inside the import's transaction; its "Abbruch" is
    // heard at the first record.
    qint64 rowsBefore = -1;
    QSet<qint64> recordNumbers;
    aside([&] {
        rowsBefore = DbSchema::rowCount(out, *tableName);
        if (hrecCol > 0 && rowsBefore > 0)
            recordNumbers = storedRecordNumbers(out);
    });
    if (stopped())
        return result;
    if (columns.size() < 2 || rowsBefore < 0)
        return fail(ImportOutcome::Failed);

    QStringList placeholders;
    QStringList quotedColumns;
    for (qsizetype k = 1; k < columns.size(); ++k) {
        quotedColumns << DbSchema::quoteIdentifier(columns.at(k));
        placeholders << QStringLiteral("?");
    }
    SqlStatement insert
        = out.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(DbSchema::quoteIdentifier(*tableName), quotedColumns.join(QLatin1Char(',')),
                              placeholders.join(QLatin1Char(','))));
    if (!insert.isValid())
        return fail(ImportOutcome::Failed);

    const int glyphCol = isGS ? indexOf("GS") : isGSP ? indexOf("GSP") : -1;
    const int codeCol = isGS ? indexOf("GSHex") : isGSP ? indexOf("GSPHex") : -1;
    SqlStatement deleteNumber;
    if (hrecCol > 0) {
        deleteNumber
            = out.prepare(QStringLiteral("DELETE FROM %1 WHERE HRecNr = ?").arg(DbSchema::quoteIdentifier(*tableName)));
    }

    progress->setFrom(QStringLiteral("1"));
    progress->setTo(QStringLiteral("von  ") + QString::number(maximum));
    progress->refresh();

    LineReader lines(in);
    QString record;
    QString lineEnd;
    QString next;
    QString nextEnd;
    int n = 0;
    while (lines.next(record, lineEnd)) {
        if (record.isEmpty())
            continue;
        if (progress->abortRequested()) {
            out.rollback();
            progress->close();
            MessageSink::show(
                QStringLiteral("Der Import wurde abgebrochen. Die Tabelle %1 ist unverändert.").arg(*tableName));
            result.outcome = ImportOutcome::Aborted;
            result.records = 0;
            return result;
        }
        ++n;
        if (isHoroskope && !record.contains(kPilcrow)) {
            bool closed = false;
            while (lines.next(next, nextEnd)) {
                record += lineEnd + next;
                lineEnd = nextEnd;
                if (next.contains(kPilcrow)) {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                result.unterminatedLastRecord = true;
        }
        const QStringList fields = record.split(QLatin1Char('\t'));
        const auto field = [&fields](qsizetype column) {
            return column >= 1 && column - 1 < fields.size() ? fields.at(column - 1) : QString();
        };

        std::optional<qint64> newNumber;
        qint64 storedNumber = 0;
        bool storedNumberKnown = false;
        if (hrecCol > 0) {
            const qint64 number = leadingNumber(field(hrecCol));
            if (recordNumbers.contains(number)) {
                // Closing the box keeps the stored record: the import takes a new number.
                const int answer = MessageSink::ask(QStringLiteral("Eine HRecnr= %1 existiert bereits!").arg(number),
                    {QStringLiteral("überschreiben"), QStringLiteral("neue HRecNr")},
                    QStringLiteral("Soll der Record überschrieben werden?"), {0, 1});
                if (answer == 0) {
                    if (!deleteNumber.reset() || !deleteNumber.bind(1, number) || !deleteNumber.exec())
                        return fail(ImportOutcome::Failed);
                    recordNumbers.remove(number);
                } else {
                    qint64 candidate = rowsBefore + n + 1;
                    while (recordNumbers.contains(candidate))
                        ++candidate;
                    newNumber = candidate;
                }
            }
            if (newNumber) {
                storedNumber = *newNumber;
                storedNumberKnown = true;
            } else {
                storedNumberKnown = parseWholeNumber(field(hrecCol), &storedNumber);
            }
        }

        insert.reset();
        for (qsizetype k = 1; k < columns.size(); ++k) {
            bool ok;
            if (k == hrecCol && newNumber)
                ok = insert.bind(int(k), *newNumber);
            else if (k == glyphCol)
                ok = insert.bind(int(k), HexToPlz(field(codeCol), plz));
            else
                ok = insert.bind(int(k), field(k));
            if (!ok)
                return fail(ImportOutcome::Failed);
        }
        if (!insert.exec())
            return fail(ImportOutcome::Failed);
        if (storedNumberKnown)
            recordNumbers.insert(storedNumber);

        progress->setValue(std::min(n, maximum));
        progress->setFrom(QString::number(n));
        progress->refresh();
    }

    progress->close();
    // The statements let go of the connection before it commits aside.
    insert = SqlStatement();
    deleteNumber = SqlStatement();
    // Writing the rows out (and the index of a big table) takes its time
    // on a busy disk: the windows keep painting meanwhile.
    bool committed = false;
    aside([&] { committed = out.commit(); });
    // A commit the stop came too late for has gone through: imported.
    if (!committed && stopped())
        return result;
    if (!committed)
        return fail(ImportOutcome::Failed);
    result.outcome = ImportOutcome::Imported;
    result.records = n;
    if (result.unterminatedLastRecord) {
        MessageSink::show(QStringLiteral("Der letzte Datensatz der Datei %1 endet ohne \"¶\". Er wurde so "
                                         "übernommen, wie er gelesen wurde; bitte den Kommentar prüfen.")
                              .arg(info.fileName()),
            MessageSink::Kind::Warning);
    }
    return result;
}

}
