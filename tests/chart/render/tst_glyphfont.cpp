/*
 * Checks the bundled glyph font file and its registration. One test runs fc-query (skipping when
 * it is absent) and matches the reported family and code-point coverage against kLetters. A
 * data-driven test opens the file with QRawFont and requires a real glyph with an outline for each
 * letter, except the space, which has none. Two tests drive ChartFonts: a missing file must fail
 * to load, and loading from the resource directory must register the family with the font
 * database.
 */
#include "chart/render/ChartFonts.h"

#include <QFontDatabase>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTest>

namespace {
// The path is built at compile time from the VK_RESOURCE_DIR macro.
const QString kFontFile = QStringLiteral(VK_RESOURCE_DIR "/PelvarinNormal.ttf");
// Letters the glyph tables use: bodies, signs, aspects and the separators of
// the group-fate glyph texts.
const QString kLetters = QStringLiteral("abcdefghijnomNOPQRSTUVWXY1435 ,.-");
}

class TestGlyphFont : public QObject {
    Q_OBJECT
private slots:
    void fcQueryShowsFamilyAndLetters();
    void everyLetterHasAnOutline_data();
    void everyLetterHasAnOutline();
    void missingFileIsReported();
    void loadRegistersTheFamily();
};

void TestGlyphFont::fcQueryShowsFamilyAndLetters()
{
    const QString fcQuery = QStandardPaths::findExecutable("fc-query");
    if (fcQuery.isEmpty())
        QSKIP("fc-query is not installed");
    QProcess p;
    // The format prints the family on the first line and the charset ranges on the second.
    p.start(fcQuery, {"--format=%{family}\\n%{charset}\\n", kFontFile});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.value(0), QString("PelvarinNormal"));
    // fc-query lists code point ranges, e.g. "20 2c-2e 31 33-35 4e-59 61-6a 6d-6f".
    QSet<int> covered;
    for (const QString& range : lines.value(1).split(' ', Qt::SkipEmptyParts)) {
        const QStringList ends = range.split('-');
        const int from = ends.value(0).toInt(nullptr, 16);
        // A single code point has no dash, so the range runs from that point to itself.
        const int to = ends.size() > 1 ? ends.value(1).toInt(nullptr, 16) : from;
        for (int c = from; c <= to; ++c)
            covered.insert(c);
    }
    for (QChar c : kLetters)
        QVERIFY2(covered.contains(c.unicode()), qPrintable(QString("letter '%1' missing").arg(c)));
    // Neither listed name may appear anywhere in the fc-query output.
    QVERIFY2(!lines.join(' ').contains("DejaVu") && !lines.join(' ').contains("Vera"), "reserved name in font");
}

void TestGlyphFont::everyLetterHasAnOutline_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("drawn");
    for (QChar c : kLetters)
        QTest::newRow(qPrintable(QString("'%1'").arg(c))) << c << (c != ' ');
}

void TestGlyphFont::everyLetterHasAnOutline()
{
    QFETCH(QChar, letter);
    QFETCH(bool, drawn);
    QRawFont raw(kFontFile, 30);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), QString("PelvarinNormal"));
    QVERIFY(raw.supportsCharacter(letter));
    const QList<quint32> idx = raw.glyphIndexesForString(QString(letter));
    QCOMPARE(idx.size(), 1);
    // Glyph index 0 is the font's missing-glyph slot, so a non-zero index means the letter has its
    // own glyph.
    QVERIFY(idx[0] != 0);
    QCOMPARE(!raw.pathForGlyph(idx[0]).isEmpty(), drawn);
}

void TestGlyphFont::loadRegistersTheFamily()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    QVERIFY(ChartFonts::glyphFontAvailable());
    QVERIFY(QFontDatabase::families().contains("PelvarinNormal"));
}

void TestGlyphFont::missingFileIsReported()
{
    QTemporaryDir empty;
    // Registration lasts for the whole process, and slots run in declaration order, so this test
    // runs before loadRegistersTheFamily. The skip covers a process that already has the font
    // loaded.
    if (ChartFonts::glyphFontAvailable())
        QSKIP("glyph font already registered in this process");
    QVERIFY(!ChartFonts::loadGlyphFont(empty.path()));
}

QTEST_MAIN(TestGlyphFont)
#include "tst_glyphfont.moc"
