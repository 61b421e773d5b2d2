// The plain parts of the text windows: the comment header, the names of saved
// styled texts, the atomic write, where printed text goes, the text sink,
// the search, and the templates.

#include "core/ChartState.h"
#include "text/CommentHeader.h"
#include "text/InfoListing.h"
#include "text/PageFormat.h"
#include "text/TextFiles.h"
#include "text/TextSearch.h"
#include "text/TextSink.h"
#include "text/TextTemplates.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Test object for the text window helpers; QtTest runs each private slot as a test, and a slot
// ending in _data supplies the rows that its namesake is then called with, once per row.
class TstTextWindowLogic : public QObject {
    Q_OBJECT
private slots:
    void commentHeader();
    void commentHeaderRenewed_data();
    void commentHeaderRenewed();
    void savedNames_data();
    void savedNames();
    void rtfStart_data();
    void rtfStart();
    void atomicWrite();
    void textBlock_data();
    void textBlock();
    void textSink();
    void search_data();
    void search();
    void repairTable();
    void verbundValues();
    void houseOf_data();
    void houseOf();
    void placeholdersFilledInPlace();
    void templateList();
    void templateFolder();
    void sizeTexts_data();
    void sizeTexts();
    void dateTexts_data();
    void dateTexts();
    void folderLevel();
    void sizeRefusal_data();
    void sizeRefusal();
};

namespace {

// Cusps 1..12 (entry 12 repeats cusp 1) and the widths of the houses.
void setCusps(const std::array<double, 12>& cusps, std::array<double, 18>& hs, std::array<double, 15>& width)
{
    // Both arrays are zeroed first, so the entries this function never writes (hs beyond 12, width
    // 14) stay 0 instead of holding stack garbage.
    hs = {};
    width = {};
    for (size_t i = 0; i < 12; ++i)
        hs[i] = cusps[i];
    // hs[12] repeats the first cusp, so the twelve houses are closed as a circle from cusp 1 back
    // to cusp 1.
    hs[12] = cusps[0];
    for (size_t i = 0; i < 12; ++i)
        width[i] = std::fmod(cusps[(i + 1) % 12] - cusps[i] + 360.0, 360.0);
    // The first two widths are repeated at 12 and 13, in the same way as the cusp repeat in hs.
    width[12] = width[0];
    width[13] = width[1];
}

// Twelve body names given to verbundValues in the same order as the longitudes in its pl array;
// the expected results pick names such as "So" and "Mo" from this list.
const QStringList kBodies = {"So", "Mo", "Me", "Ve", "Ma", "Ju", "Sa", "Ur", "Ne", "Pl", "MK", "Li"};
// Fourteen entries: the twelve sign names sit at indices 1 to 12, with blanks at 0 and 13.
const QStringList kSigns
    = {"", "Wid", "Sti", "Zwi", "Kre", QString::fromUtf8("Löw"), "Jun", "Waa", "Sko", "Sch", "Ste", "Was", "Fis", ""};

}

namespace {

// Wien, 24.12.1985 at `time`.
EingRecord wien(const QString& time, const QString& date = QStringLiteral("24.12.1985"))
{
    // Fills every field that the comment header reads; the tests then change single fields of the
    // returned copy.
    EingRecord e;
    e[EingField::VorName] = QStringLiteral("Vor");
    e[EingField::NachName] = QStringLiteral("Nach");
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::Land] = QStringLiteral("A");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::OrtName] = QStringLiteral("Wien");
    // The coordinates are kept as text with two blanks before the direction, and the header must
    // show them unchanged.
    e[EingField::OrtLaenge] = QStringLiteral("16.22.00  O");
    e[EingField::OrtBreite] = QStringLiteral("48.13.00  N");
    e[EingField::HTitel] = QStringLiteral("Radix");
    return e;
}

}

// The header puts one field per line (names, date, time, "Land, ZZ", "place, length, width",
// title) and ends with an empty line, hence the closing "\n\n"; the names lose their trailing
// blanks and are joined by one space, so "Vor " and "Nach  " become "Vor Nach".
void TstTextWindowLogic::commentHeader()
{
    // The names' blanks do not reach the header.
    EingRecord e = wien(QStringLiteral("06:15:00"));
    e[EingField::VorName] = QStringLiteral("Vor ");
    e[EingField::NachName] = QStringLiteral("Nach  ");
    QCOMPARE(CommentHeader::forEntry(e),
        QStringLiteral("Vor Nach\n24.12.1985\n06:15:00\nA, MEZ -1\nWien, 16.22.00  O, 48.13.00  N\nRadix\n\n"));
}

// Rows for CommentHeader::renewed: a comment that begins with exactly the header of the old moment
// gets that header swapped for the header of the new moment, with the words after it kept; any
// other comment yields no value.
void TstTextWindowLogic::commentHeaderRenewed_data()
{
    QTest::addColumn<QString>("comment"); // its header made for 24.12.1985 06:15:00
    QTest::addColumn<QString>("date"); // the moment stored
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("renewed"); // empty: nothing changes
    // The headers are built by forEntry itself, so each row can compose its expected text from the
    // same pieces.
    const QString header = CommentHeader::forEntry(wien(QStringLiteral("06:15:00")));
    const QString words = QStringLiteral("Worte\nzweite Zeile");
    const QString later = CommentHeader::forEntry(wien(QStringLiteral("07:16:00")));
    const QString nextDay = CommentHeader::forEntry(wien(QStringLiteral("00:15:00"), QStringLiteral("25.12.1985")));
    // A local table keeps each row's name beside its values; the loop below turns it into QTest
    // rows.
    const struct {
        const char* name;
        QString comment;
        const char* date;
        const char* time;
        QString renewed;
    } rows[] = {
        {"time", header + words, "24.12.1985", "07:16:00", later + words},
        {"date and time", header + words, "25.12.1985", "00:15:00", nextDay + words},
        {"the header alone", header, "24.12.1985", "07:16:00", later},
        {"same moment", header + words, "24.12.1985", "06:15:00", {}},
        // A header the user changed is his text.
        {"name changed", QString(header).replace(QStringLiteral("Vor Nach"), QStringLiteral("Frau Nach")) + words,
            "24.12.1985", "07:16:00", {}},
        {"empty line typed on", QString(header).insert(header.size() - 1, u'x') + words, "24.12.1985", "07:16:00", {}},
        {"words before it", QStringLiteral("Notiz\n") + header + words, "24.12.1985", "07:16:00", {}},
        {"the header of another moment", CommentHeader::forEntry(wien(QStringLiteral("06:16:00"))) + words,
            "24.12.1985", "07:16:00", {}},
        {"empty", {}, "24.12.1985", "07:16:00", {}},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.comment << QString::fromLatin1(r.date) << QString::fromLatin1(r.time) << r.renewed;
}

// The old entry is always the 06:15 moment that the comments' headers were made for; only the new
// moment varies per row.
void TstTextWindowLogic::commentHeaderRenewed()
{
    QFETCH(QString, comment);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, renewed);
    const std::optional<QString> out
        = CommentHeader::renewed(comment, wien(QStringLiteral("06:15:00")), wien(time, date));
    // Together with the next check, this requires no value exactly where the expected text is
    // empty. The "same moment" row shows that an unchanged moment gives no value, not the same
    // text again.
    QCOMPARE(out.value_or(QString()), renewed);
    QCOMPARE(out.has_value(), !renewed.isEmpty());
}

// The rows show that rtfName keeps the text before the first dot and appends ".rtf"
// ("Mars.Venus.txt" gives "Mars.rtf"), or appends ".rtf" to the whole name when there is no dot.
// namesRtf is true when the part after the first dot is rtf in any case, as in "a.rtf.txt".
void TstTextWindowLogic::savedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rtfName");
    QTest::addColumn<bool>("namesRtf");
    QTest::newRow("two dots") << "Mars.Venus.txt"
                              << "Mars.rtf" << false;
    QTest::newRow("rtf") << "Brief.rtf"
                         << "Brief.rtf" << true;
    QTest::newRow("rtf in capitals") << "Brief.RTF"
                                     << "Brief.rtf" << true;
    QTest::newRow("no dot") << "Vendrakollo: Textfenster"
                            << "Vendrakollo: Textfenster.rtf" << false;
    QTest::newRow("rtf second of three") << "a.rtf.txt"
                                         << "a.rtf" << true;
}

void TstTextWindowLogic::savedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, rtfName);
    QFETCH(bool, namesRtf);
    QCOMPARE(TextFiles::rtfName(name), rtfName);
    QCOMPARE(TextFiles::namesRtf(name), namesRtf);
}

// Only text that starts at position 0 with the rtf group opener counts, in any case; a leading
// blank or an empty text gives false.
void TstTextWindowLogic::rtfStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf") << "{\\rtf1\\ansi x}" << true;
    QTest::newRow("capitals") << "{\\RTF1 x}" << true;
    QTest::newRow("plain") << "Sonne" << false;
    QTest::newRow("blank first") << " {\\rtf1}" << false;
    QTest::newRow("empty") << "" << false;
}

void TstTextWindowLogic::rtfStart()
{
    QFETCH(QString, text);
    QFETCH(bool, rtf);
    QCOMPARE(TextFiles::beginsWithRtf(text), rtf);
}

// The second write must replace the first completely; reading back gives only "neu".
void TstTextWindowLogic::atomicWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("a.txt");
    QString error;
    QVERIFY(TextFiles::writeAtomically(path, "alt", &error));
    QVERIFY(TextFiles::writeAtomically(path, "neu", &error));
    QCOMPARE(TextFiles::readText(path).value_or(QString()), QStringLiteral("neu"));

    // A folder that is gone: refused with a reason, even for root.
    QVERIFY(!TextFiles::writeAtomically(dir.filePath("weg/a.txt"), "x", &error));
    QVERIFY(!error.isEmpty());
    // A file that cannot be read comes back as an empty optional, not as an empty string.
    QVERIFY(!TextFiles::readText(dir.filePath("weg/a.txt"), &error).has_value());
    QVERIFY(!error.isEmpty());
}

// With no setup the block is fixed at (36, 36, 528, 744). With a setup, the rows fit a block inset
// 36 points at the left and top and 48 at the right and bottom of the printable area: 612 - 84 =
// 528 and 792 - 84 = 708. The margins row has a printable area of 602 x 792, which gives 518 x 708
// at (46, 56).
void TstTextWindowLogic::textBlock_data()
{
    QTest::addColumn<bool>("withSetup");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QRectF>("block");
    QTest::newRow("no setup") << false << QSizeF() << QMarginsF() << QRectF(36, 36, 528, 744);
    // A printable area of 612 x 792 at (0, 0): a page of 576 x 756.
    QTest::newRow("612 x 792 printable") << true << QSizeF(612, 792) << QMarginsF() << QRectF(36, 36, 528, 708);
    QTest::newRow("margins move the block")
        << true << QSizeF(612, 812) << QMarginsF(10, 20, 0, 0) << QRectF(46, 56, 518, 708);
}

void TstTextWindowLogic::textBlock()
{
    QFETCH(bool, withSetup);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(QRectF, block);
    std::optional<QPageLayout> setup;
    if (withSetup)
        setup = QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
            margins, QPageLayout::Point);
    QCOMPARE(PageFormat::textBlock(setup), block);
    // Without a setup the margins are checked against a 595 x 842 point paper.
    const QSizeF onPaper = withSetup ? paper : QSizeF(595, 842);
    // marginsFor must be the inverse of textBlock: the margins it returns for the paper must
    // rebuild exactly the same block.
    const QMarginsF m = PageFormat::marginsFor(onPaper, block);
    QCOMPARE(
        QRectF(QPointF(m.left(), m.top()), QPointF(onPaper.width() - m.right(), onPaper.height() - m.bottom())), block);
}

// With no appender set, append reports false and the text goes nowhere; once a callback is set,
// each text is passed to it and append reports true.
void TstTextWindowLogic::textSink()
{
    TextSink::setAppender({});
    QVERIFY(!TextSink::append("x"));
    QStringList got;
    TextSink::setAppender([&got](const QString& text) { got << text; });
    QVERIFY(TextSink::append("Transite"));
    QCOMPARE(got, QStringList {"Transite"});
    // The appender is global and captures the local list by reference, so it is cleared before the
    // list goes out of scope.
    TextSink::setAppender({});
}

// Each row gives a document text and a request, then the expected text afterwards, the number of
// matches handled, and the selection left behind.
void TstTextWindowLogic::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("exactCase");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    // An empty replacement column means: only find.
    QTest::newRow("replacement holds the search") << "aaa"
                                                  << "a"
                                                  << "ba" << true << 0 << false << "bababa" << 3 << 0 << 0;
    // Starting at 4 skips the "Mond" at 0, so only two of the three matches are replaced; the next
    // row starts at 0 and catches the one that was left.
    QTest::newRow("from the middle") << "Mond mond MOND"
                                     << "mond"
                                     << "Sonne" << true << 4 << false << "Mond Sonne Sonne" << 2 << 0 << 0;
    QTest::newRow("second pass") << "Mond Sonne Sonne"
                                 << "mond"
                                 << "Sonne" << true << 0 << false << "Sonne Sonne Sonne" << 1 << 0 << 0;
    // A single case-insensitive replacement of "AB" leaves the caret just after the inserted "x",
    // at start 1 with length 0.
    QTest::newRow("one replaced") << "ab ab"
                                  << "AB"
                                  << "x" << false << 0 << false << "x ab" << 1 << 1 << 0;
    QTest::newRow("find at start") << "ab ab"
                                   << "ab"
                                   << "" << false << 0 << false << "ab ab" << 1 << 0 << 2;
    // From 1, the match at 0 is passed over and the next one is selected at 3 with length 2.
    QTest::newRow("find next") << "ab ab"
                               << "ab"
                               << "" << false << 1 << false << "ab ab" << 1 << 3 << 2;
    // From 4, the "ab" at 3 has already begun, so nothing is found; the search does not wrap
    // around, and the caret goes to 0.
    QTest::newRow("find none: caret to start") << "ab ab"
                                               << "ab"
                                               << "" << false << 4 << false << "ab ab" << 0 << 0 << 0;
    // Case-insensitive matching also folds capitals outside ASCII.
    QTest::newRow("umlaut any case") << QString::fromUtf8("ÖL öl") << QString::fromUtf8("öl") << "x" << true << 0
                                     << false << "x x" << 2 << 0 << 0;
    QTest::newRow("exact case") << QString::fromUtf8("√Ñ") << QString::fromUtf8("√ñ") << "x" << true << 0 << true
                                << QString::fromUtf8("√Ñ") << 0 << 0 << 0;
    // An empty search string changes nothing and reports 0 matches.
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "x" << true << 0 << false << "abc" << 0 << 0 << 0;
}

void TstTextWindowLogic::search()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, all);
    QFETCH(int, from);
    QFETCH(bool, exactCase);
    QFETCH(QString, result);
    QFETCH(int, count);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QTextDocument doc;
    doc.setPlainText(text);
    TextSearch::Request r;
    r.search = search;
    r.replacement = replacement;
    // An empty replacement turns the request into a plain find.
    r.replace = !replacement.isEmpty();
    r.all = all;
    r.from = from;
    r.sensitivity = exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    TextSearch::Selection sel;
    int shown = 0;
    // The callback is invoked once for every match found or replaced, so its count must equal the
    // returned count.
    QCOMPARE(TextSearch::run(doc, r, sel, [&shown](const TextSearch::Selection&) { ++shown; }), count);
    QCOMPARE(doc.toPlainText(), result);
    QCOMPARE(shown, count);
    QCOMPARE(sel.start, selStart);
    QCOMPARE(sel.length, selLength);
}

// Eight pairs, each mapping a two-character sequence to one character; the first, fifth and last
// pairs are checked, and for row 0 only its length of 16 is fixed.
void TstTextWindowLogic::repairTable()
{
    const auto pairs = TextSearch::repairPairs();
    QCOMPARE(pairs.size(), 8);
    QCOMPARE(pairs.at(0).first, (QString(QChar(0x221A)) + QChar(0x2202)));
    QCOMPARE(pairs.at(0).second, QString(QChar(0xF6)));
    QCOMPARE(pairs.at(4).first, (QString(QChar(0x221A)) + QChar(0xF1)));
    QCOMPARE(pairs.at(4).second, QString(QChar(0xD6)));
    QCOMPARE(pairs.at(7).first, (QString(QChar(0xAC)) + QChar(0x222B)));
    QCOMPARE(pairs.at(7).second, QString(QChar(0xBA)));
    QCOMPARE(TextSearch::repairRow(0).size(), 16);
}

void TstTextWindowLogic::verbundValues()
{
    // 15.08.1990 10:30 UT, 10.0 E, 53.55 N, Placidus, from swetest.
    const std::array<double, 12> pl = {142.3453180, 75.9285869, 169.3525666, 121.8525657, 51.3491678, 119.3859117,
        289.8651785, 275.9727048, 282.1945272, 225.0870154, 0, 0};
    std::array<double, 18> hs;
    std::array<double, 15> width;
    setCusps({208.1057772, 234.9078105, 269.1685136, 308.6474528, 342.8053776, 8.6704692, 28.1057772, 54.9078105,
                 89.1685136, 128.6474528, 162.8053776, 188.6704692},
        hs, width);
    // The nineteen returned strings are compared as a whole list, mixing house numbers, sign names
    // and body names.
    const std::array<QString, 19> vb = TextTemplates::verbundValues(pl, hs, width, kBodies, kSigns);
    const QStringList expected = {"10", "Kre", QString::fromUtf8("Löw"), "Jun", "9", "11", "Mo", "8", "Zwi", "So", "10",
        QString::fromUtf8("Löw"), "Me", "11", "Jun", QString::fromUtf8("Löw"), "So", "10", QString::fromUtf8("Löw")};
    QCOMPARE(QStringList(vb.begin(), vb.end()), expected);

    // The Sun at 200 degrees and the MC at 15 Capricorn.
    std::array<double, 12> other = pl;
    // Only the first body's longitude is changed; the others keep their earlier values.
    other[0] = 200;
    setCusps({100, 130, 160, 195, 225, 255, 280, 310, 340, 15, 45, 75}, hs, width);
    // hs[9] is set after setCusps, so only the stored cusp changes; the widths keep the values
    // computed from the list.
    hs[9] = 285;
    const std::array<QString, 19> vb2 = TextTemplates::verbundValues(other, hs, width, kBodies, kSigns);
    // Only six of the nineteen values are checked for this chart.
    QCOMPARE(QStringList({vb2[1], vb2[2], vb2[3], vb2[6], vb2[15], vb2[16]}),
        QStringList({"Sch", "Sko", "Waa", "Ju", "Ste", "Sa"}));
}

// The cusps are 20, 50, ..., 350, each house 30 wide. A longitude of 5 lies between cusp 12 at 350
// and cusp 1 at 20 across 0, giving house 12. At 20 exactly the point already counts for house 1,
// so a cusp opens its house. A value of 400 is not reduced by 360 and gives 14.
void TstTextWindowLogic::houseOf_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("house");
    QTest::newRow("inside 0 Aries") << 5.0 << 12;
    QTest::newRow("on cusp 1") << 20.0 << 1;
    QTest::newRow("before cusp 12") << 349.9 << 11;
    QTest::newRow("last degree") << 359.5 << 12;
    QTest::newRow("outside the circle") << 400.0 << 14;
}

void TstTextWindowLogic::houseOf()
{
    QFETCH(double, longitude);
    QFETCH(int, house);
    std::array<double, 18> hs;
    std::array<double, 15> width;
    setCusps({20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320, 350}, hs, width);
    QCOMPARE(TextTemplates::houseOf(longitude, hs, width), house);
}

// The rows show that "\vb_" and "\AP_" take a two-digit index into vb, while "\vb_7" with one
// digit stays as typed. "\vb_20" is replaced by the empty vb[20] and still counts, which makes 3
// in all.
void TstTextWindowLogic::placeholdersFilledInPlace()
{
    std::array<QString, 21> vb;
    vb[0] = QStringLiteral("10");
    vb[7] = QStringLiteral("sieben");
    vb[16] = QStringLiteral("So");
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("\\vb_00. Haus|"), plain);
    c.insertText(QStringLiteral("\\AP_16"), bold);
    c.insertText(QStringLiteral("|\\vb_7|\\vb_20."), plain);
    // The values are written in place, so the text around them keeps its formats and "\AP_16"
    // becomes a bold "So".
    QCOMPARE(TextTemplates::fillPlaceholders(doc, vb), 3);
    QCOMPARE(doc.toPlainText(), QStringLiteral("10. Haus|So|\\vb_7|."));
    const auto weightAt = [&doc](int position) {
        QTextCursor at(&doc);
        at.setPosition(position);
        return at.charFormat().fontWeight();
    };
    // charFormat reports the format of the character before the cursor. "10. Haus|" covers
    // positions 0 to 8 and "So" covers 9 to 10, so position 11 reads the bold 'o'. Position 2
    // reads '0', and position 14 reads the 'v' of "\vb_7".
    QCOMPARE(weightAt(11), int(QFont::Bold)); // in "So"
    QCOMPARE(weightAt(2), int(QFont::Normal));
    QCOMPARE(weightAt(14), int(QFont::Normal));
}

void TstTextWindowLogic::templateList()
{
    QTemporaryDir dir;
    // Only plain files ending in .txt or .rtf in any case are listed; names starting with a dot
    // are left out, and a comma in a name is kept.
    for (const char* name : {"a.txt", "B.RTF", "c.pdf", ".x.txt", "d,e.txt"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir("f.txt")); // a folder, not a template
    QCOMPARE(TextTemplates::templateNames(dir.path()), (QStringList {"a.txt", "B.RTF", "d,e.txt"}));
    // A folder that does not exist gives an empty list rather than an error.
    QVERIFY(TextTemplates::templateNames(dir.filePath("fehlt")).isEmpty());
}

void TstTextWindowLogic::templateFolder()
{
    QTemporaryDir dir;
    // An empty setting falls back to a fixed path beneath the given base folder; a non-empty
    // setting is returned as it stands, without checking that it exists.
    QCOMPARE(
        TextTemplates::interpretationFolder(QString(), dir.path()), dir.filePath("VendrakolloDoks/AstroTextFiles"));
    QCOMPARE(TextTemplates::interpretationFolder("/eigene/Texte", dir.path()), QStringLiteral("/eigene/Texte"));
    // Made beneath an absolute folder that exists, never elsewhere.
    QCOMPARE(TextTemplates::subFolder(dir.path(), "Vorlagen"), QDir(dir.path()).filePath("Vorlagen"));
    QVERIFY(QFileInfo(dir.filePath("Vorlagen")).isDir());
    QCOMPARE(TextTemplates::subFolder(dir.filePath("fehlt"), "Vorlagen"), QString());
    // A failed call must not create the missing parent as a side effect.
    QVERIFY(!QFileInfo::exists(dir.filePath("fehlt")));
    QCOMPARE(TextTemplates::subFolder(QString(), "Konstellationen"), QString());
    QCOMPARE(TextTemplates::subFolder("relativ", "Konstellationen"), QString());
}

// The sizes use steps of 1000 and cut off rather than round: 1999 gives "1K", and 12345678 gives
// "12.34MB", not 12.35. An exact 1500000 gives "1.5MB", while 1009999 keeps two places as
// "1.00MB".
void TstTextWindowLogic::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0 bytes";
    QTest::newRow("999") << qint64(999) << "999 bytes";
    QTest::newRow("1000") << qint64(1000) << "1K";
    QTest::newRow("1999") << qint64(1999) << "1K";
    QTest::newRow("999999") << qint64(999999) << "999K";
    QTest::newRow("1000000") << qint64(1000000) << "1MB";
    QTest::newRow("1500000") << qint64(1500000) << "1.5MB";
    QTest::newRow("1009999") << qint64(1009999) << "1.00MB";
    QTest::newRow("12345678") << qint64(12345678) << "12.34MB";
}

void TstTextWindowLogic::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(InfoListing::sizeText(bytes), text);
}

// The text depends on the reference day passed in: the same day gives "heute", the day before
// gives "gestern" even across a year end, and older or later days are written as dd.MM.yyyy.
void TstTextWindowLogic::dateTexts_data()
{
    QTest::addColumn<QDate>("modified");
    QTest::addColumn<QString>("text");
    QTest::newRow("today") << QDate(2024, 1, 1) << "heute";
    QTest::newRow("yesterday over the year") << QDate(2023, 12, 31) << "gestern";
    QTest::newRow("older") << QDate(2023, 12, 30) << "30.12.2023";
    QTest::newRow("future") << QDate(2024, 1, 2) << "02.01.2024";
}

void TstTextWindowLogic::dateTexts()
{
    QFETCH(QDate, modified);
    QFETCH(QString, text);
    QCOMPARE(InfoListing::dateText(modified, QDate(2024, 1, 1)), text);
}

void TstTextWindowLogic::folderLevel()
{
    QTemporaryDir dir;
    QDir d(dir.path());
    QVERIFY(d.mkpath("versteckt/.nur"));
    QVERIFY(d.mkdir("Planeten"));
    QFile hidden(dir.filePath("versteckt/.x.txt"));
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    QFile text(dir.filePath("Sonne.txt"));
    // Five bytes are written so that the listing shows "5 bytes".
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("12345") == 5);
    text.close();

    // Only hidden entries: nothing listed, no error.
    const InfoListing::Level empty = InfoListing::readLevel(dir.filePath("versteckt"), QDate::currentDate());
    QVERIFY(empty.entries.isEmpty());
    QVERIFY(empty.error.isEmpty());

    const InfoListing::Level top = InfoListing::readLevel(dir.path(), QDate::currentDate());
    QVERIFY(top.error.isEmpty());
    QStringList rows;
    for (const InfoListing::Entry& e : top.entries)
        rows << QStringLiteral("%1|%2|%3|%4|%5").arg(e.name, e.kind, e.size, e.date, e.path);
    QCOMPARE(rows,
        QStringList({"Planeten|Folder|-|heute|" + d.absoluteFilePath("Planeten") + "/",
            "Sonne.txt|Document|5 bytes|heute|" + d.absoluteFilePath("Sonne.txt"),
            "versteckt|Folder|-|heute|" + d.absoluteFilePath("versteckt") + "/"}));

    // A link that leads nowhere ends the level with the index of the entry.
    QVERIFY(QFile::link(dir.filePath("fehlt"), dir.filePath("Planeten/b_kaputt")));
    // The a_ and b_ prefixes put the working link first, so the broken link is entry 1. The listed
    // link carries the path of its target, not of the link.
    QVERIFY(QFile::link(dir.filePath("Sonne.txt"), dir.filePath("Planeten/a_link")));
    const InfoListing::Level broken = InfoListing::readLevel(dir.filePath("Planeten"), QDate::currentDate());
    QCOMPARE(broken.entries.size(), 1);
    QCOMPARE(broken.entries.first().path, d.absoluteFilePath("Sonne.txt"));
    QCOMPARE(broken.error, QStringLiteral("Fehler: 1"));
    // A folder that cannot be read fails at index 0; the date is never used, so an invalid one is
    // passed.
    QCOMPARE(InfoListing::readLevel(dir.filePath("gibtsnicht"), QDate()).error, QStringLiteral("Fehler: 0"));
}

// Expands to a main that starts a QCoreApplication without a GUI and runs every slot of the test
// object.
QTEST_GUILESS_MAIN(TstTextWindowLogic)
void TstTextWindowLogic::sizeRefusal_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("refusal");
    // The limit here is counted in binary megabytes of 1048576 bytes, unlike the steps of 1000
    // used by sizeText.
    constexpr qint64 mb = 1024 * 1024;
    // A file of exactly the limit is allowed, which shows up as an empty refusal.
    QTest::newRow("at the limit") << 2 * mb << QString();
    // One byte over: said as more than the limit, not as the limit itself.
    QTest::newRow("one byte over") << 2 * mb
            + 1 << QString::fromUtf8("Die Datei „f.txt“ ist 2,1 MB groß. Das Textfenster öffnet Dateien bis 2,0 MB.");
    // Three and a half binary megabytes are shown as "3,5 MB", with a decimal comma.
    QTest::newRow("larger") << 3 * mb + mb / 2
                            << QString::fromUtf8(
                                   "Die Datei „f.txt“ ist 3,5 MB groß. Das Textfenster öffnet Dateien bis 2,0 MB.");
}

void TstTextWindowLogic::sizeRefusal()
{
    QFETCH(qint64, size);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("f.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // resize sets the file's length without writing any content, and sizeRefusal reads that size
    // from the file on disk.
    QVERIFY(f.resize(size));
    f.close();
    // The full path is passed in, but the message names only the file name "f.txt".
    QCOMPARE(TextFiles::sizeRefusal(f.fileName(), 2 * 1024 * 1024), refusal);
}

#include "tst_textwindowlogic.moc"
