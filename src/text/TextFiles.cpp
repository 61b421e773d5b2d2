#include "text/TextFiles.h"

#include "text/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace TextFiles {

std::optional<QString> readText(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return TextCodec::decodeTextFile(bytes);
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool beginsWithRtf(const QString& text)
{
    return text.left(256).left(5).compare(QLatin1String("{\\rtf"), Qt::CaseInsensitive) == 0;
}

QString rtfName(const QString& name)
{
    return name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".rtf");
}

bool namesRtf(const QString& name)
{
    return name.section(QLatin1Char('.'), 1, 1).compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

}
