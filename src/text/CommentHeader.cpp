#include "text/CommentHeader.h"

namespace CommentHeader {

namespace {
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
}

QString forEntry(const EingRecord& eing)
{
    const auto field = [&eing](int n) { return eing[size_t(n)]; };
    const QString sep = QStringLiteral(", ");
    const QStringList lines = {
        withoutTrailingBlanks(field(EingField::VorName)) + QLatin1Char(' ')
            + withoutTrailingBlanks(field(EingField::NachName)),
        field(EingField::GebDatum),
        field(EingField::GebZeit),
        field(EingField::Land) + sep + field(EingField::ZZ),
        field(EingField::OrtName) + sep + field(EingField::OrtLaenge) + sep + field(EingField::OrtBreite),
        field(EingField::HTitel),
    };
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

}
