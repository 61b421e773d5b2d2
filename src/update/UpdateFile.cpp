/*
 * Parses the update description text into a fixed array of nine strings indexed by Slot. It first
 * collects the candidate lines, then applies them bottom-up against a key table. It also turns
 * version strings into decimal numbers that can be compared with the running program's version.
 */
#include "update/UpdateFile.h"

#include "app/AppVersion.h"

#include <QList>

namespace UpdateFile {

namespace {

struct KeySlot {
    const char* key;
    Slot slot;
};
constexpr KeySlot kKeys[] = {
    {"NAME", Name},
    {"VERSION", Version},
    {"URL", Url},
    {"REQUIRE CONFIRM", RequireConfirm},
    {"CONFIRM TITLE", ConfirmTitle},
    {"CONFIRM MESSAGE", ConfirmMessage},
    {"FILETYPE", FileType},
    {"CHECKMD5", CheckMd5},
    {"MD5SUM", Md5Sum},
};

}

bool parse(const QByteArray& text, Info& info)
{
    QList<QString> entries;
    const QString all = QString::fromUtf8(text);
    qsizetype start = 0;
    // `<=` makes the text after the last newline count as a line. Text ending in a newline yields
    // a final empty line, which the '=' check drops.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QString line = all.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        start = end + 1;
        if (line.startsWith(QLatin1String("//")))
            continue;
        // indexOf is -1 when the line has no '=', and 0 when it starts with one. Both are skipped.
        if (line.indexOf(QLatin1Char('=')) <= 0)
            continue;
        entries << line;
    }

    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString& line = entries.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed().toUpper();
        const qsizetype eq2 = line.indexOf(QLatin1Char('='), eq + 1);
        // Only the text between the first and second '=' is kept. For example, "URL = a=b" stores
        // "a".
        const QString value = (eq2 < 0 ? line.mid(eq + 1) : line.mid(eq + 1, eq2 - eq - 1)).trimmed();
        bool known = false;
        for (const KeySlot& k : kKeys) {
            if (key == QLatin1String(k.key)) {
                known = true;
                if (k.slot == RequireConfirm)
                    info[k.slot] = value.compare(QLatin1String("Ja"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("True")
                        : QStringLiteral("false");
                else
                    info[k.slot] = value;
                break;
            }
        }
        // Slots already filled from lines below the unknown key stay filled in `info`.
        if (!known)
            return false;
    }
    return true;
}

double leadingVersion(const QString& text)
{
    qsizetype n = 0;
    bool point = false;
    bool digit = false;
    // Digits and at most one '.' are taken. For "3.5.40" the loop stops at the second '.', with n
    // at 3.
    for (; n < text.size(); ++n) {
        const QChar c = text.at(n);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit)
        return 0.0;
    QString number = text.left(n);
    // A trailing or leading point is fixed up before conversion, so "3." reads as 3 and ".5" as
    // 0.5.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number.startsWith(QLatin1Char('.')))
        number.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

double currentVersion()
{
    // For example, major 3 and non-release 540 give 3 + 0.540 = 3.54.
    return AppVersion::majorVersion() + AppVersion::nonReleaseVersion() / 1000.0;
}

}
