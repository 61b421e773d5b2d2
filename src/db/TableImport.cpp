#include "db/TableImport.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/GlyphCodes.h"
#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

namespace Datenbank {

namespace {

const QChar kPilcrow(0x00B6);

// Splits at CR, LF or CR LF; each line keeps the line end that closed it
// (empty for the last line without one). Empty lines stay (they matter inside
// comments).
struct Line {
    QString text;
    QString end;
};
QList<Line> splitLines(const QString& text)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const qsizetype endStart = i;
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines << Line {text.mid(start, endStart - start), text.mid(endStart, i + 1 - endStart)};
            start = i + 1;
        }
    }
    if (start < n)
        lines << Line {text.mid(start), QString()};
    return lines;
}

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
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded)
    if (!utf8.hasError())
        return true;
    // Not UTF-8: a text of an 8-bit code page has no control characters but
    // TAB, LF, FF and CR.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r') || b == 0x7F)
            return false;
    }
    return true;
}

ImportResult ImportTxt2Table(SqlConnection& db, const QString& file, const QString& table, const ImportOptions& options)
{
    ImportResult result;
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    const QFileInfo info(file);

    if (!info.isFile() || !info.isReadable()) {
        MessageSink::show(
            QStringLiteral("Das File:\n%1\nkonnte nicht geöffnet werden, oder ist nicht lesbar. ").arg(info.fileName()),
            MessageSink::Kind::Error);
        progress->close();
        result.outcome = ImportOutcome::FileUnreadable;
        return result;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        MessageSink::show(
            QStringLiteral("Import Fehler\n\nEs gab einen Fehler beim Öffnen der Datei: %1").arg(info.fileName()),
            MessageSink::Kind::Error);
        progress->close();
        result.outcome = ImportOutcome::FileNotOpened;
        return result;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    // A binary file would give thousands of garbage rows: refused before the
    // table is touched.
    if (!isTextData(bytes)) {
        MessageSink::show(QStringLiteral("Die Datei %1 ist keine Textdatei.").arg(info.fileName()),
            MessageSink::Kind::Error);
        progress->close();
        result.outcome = ImportOutcome::NotText;
        return result;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const auto tableName = DbSchema::tableName(db, table);
    if (!tableName) {
        MessageSink::show(
            QStringLiteral("Die Tabelle \"%1\" gibt es in der Datenbank nicht.").arg(table), MessageSink::Kind::Error);
        progress->close();
        result.outcome = ImportOutcome::UnknownTable;
        return result;
    }
    const bool isHoroskope = tableName->compare(QLatin1String("Horoskope"), Qt::CaseInsensitive) == 0;
    const bool isGS = tableName->compare(QLatin1String("GS"), Qt::CaseInsensitive) == 0;
    const bool isGSP = tableName->compare(QLatin1String("GSP"), Qt::CaseInsensitive) == 0;
    const QStringList plz = options.plz ? *options.plz : m1().tables.plz;

    progress->setTitle(QStringLiteral("Datensätze importieren..."));
    progress->setInfo(*tableName + QStringLiteral(" importieren"));
    const int maximum = importProgressMaximum(text, isHoroskope);
    progress->setMaximum(maximum);

    auto fail = [&](ImportOutcome outcome) {
        reportDatabaseError(db);
        db.rollback();
        progress->close();
        result.outcome = outcome;
        result.records = 0;
        return result;
    };

    if (!db.begin())
        return fail(ImportOutcome::Failed);
    if (options.beforeImport && !options.beforeImport(db))
        return fail(ImportOutcome::Failed);

    const qint64 rowsBefore = DbSchema::rowCount(db, *tableName);
    const QStringList columns = DbSchema::columnNames(db, *tableName);
    if (columns.size() < 2 || rowsBefore < 0)
        return fail(ImportOutcome::Failed);

    QStringList placeholders;
    QStringList quotedColumns;
    for (qsizetype k = 1; k < columns.size(); ++k) {
        quotedColumns << DbSchema::quoteIdentifier(columns.at(k));
        placeholders << QStringLiteral("?");
    }
    SqlStatement insert
        = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(DbSchema::quoteIdentifier(*tableName), quotedColumns.join(QLatin1Char(',')),
                             placeholders.join(QLatin1Char(','))));
    if (!insert.isValid())
        return fail(ImportOutcome::Failed);

    const auto indexOf = [&columns](const char* name) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            if (columns.at(k).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(k);
        }
        return -1;
    };
    const int hrecCol = isHoroskope ? indexOf("HRecNr") : -1;
    const int glyphCol = isGS ? indexOf("GS") : isGSP ? indexOf("GSP") : -1;
    const int codeCol = isGS ? indexOf("GSHex") : isGSP ? indexOf("GSPHex") : -1;
    QSet<qint64> recordNumbers;
    SqlStatement deleteNumber;
    if (hrecCol > 0) {
        recordNumbers = storedRecordNumbers(db);
        deleteNumber
            = db.prepare(QStringLiteral("DELETE FROM %1 WHERE HRecNr = ?").arg(DbSchema::quoteIdentifier(*tableName)));
    }

    progress->setFrom(QStringLiteral("1"));
    progress->setTo(QStringLiteral("von  ") + QString::number(maximum));
    progress->refresh();

    const QList<Line> lines = splitLines(text);
    text.clear();
    int n = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        QString record = lines.at(i).text;
        QString lineEnd = lines.at(i++).end;
        if (record.isEmpty())
            continue;
        if (progress->abortRequested()) {
            db.rollback();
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
            while (i < lines.size()) {
                const QString& next = lines.at(i).text;
                record += lineEnd + next;
                lineEnd = lines.at(i++).end;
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
                const int answer = MessageSink::ask(QStringLiteral("Eine HRecnr= %1 existiert bereits!").arg(number),
                    {QStringLiteral("überschreiben"), QStringLiteral("neue HRecNr")},
                    QStringLiteral("Soll der Record überschrieben werden?"));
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
    if (!db.commit())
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
