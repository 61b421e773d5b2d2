/*
 * Checks that the application object loads Qt's own catalogue from a given folder. A test on a
 * folder without that catalogue verifies that the load fails and Qt's English texts return. The
 * German checks skip unless qtbase_de.qm lies in Qt's translations folder. After every test,
 * cleanup loads again from that folder, so the order of the tests does not matter.
 */
#include "app/ui/App.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

// Qt's own texts: the application object loads Qt's German catalogue, so the
// standard buttons of message boxes and file dialogs are German; without the
// catalogue they stay English and the program runs on.
class TestQtTranslation : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialogCancel();
    void missingCatalogue();

private:
    static bool haveCatalogue();
    static QStringList fileDialogButtonTexts();
};

bool TestQtTranslation::haveCatalogue()
{
    // Only the German catalogue of qtbase is looked for; the tests compare German texts only.
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm"));
}

QStringList TestQtTranslation::fileDialogButtonTexts()
{
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // Qt's own dialog, not the platform's, so its buttons are child widgets that findChildren can
    // reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList texts;
    // Mnemonic ampersands are dropped, so "&Abbrechen" compares equal to "Abbrechen".
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}

void TestQtTranslation::cleanup()
{
    // Undoes missingCatalogue's empty load, so a test after it sees German again.
    App::instance()->loadQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void TestQtTranslation::messageBoxButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The button is stored as an int and turned back into a StandardButton when fetched.
    QTest::newRow("Ja") << int(QMessageBox::Yes) << QStringLiteral("Ja");
    QTest::newRow("Nein") << int(QMessageBox::No) << QStringLiteral("Nein");
    QTest::newRow("Abbrechen") << int(QMessageBox::Cancel) << QStringLiteral("Abbrechen");
}

void TestQtTranslation::messageBoxButtons()
{
    if (!haveCatalogue())
        QSKIP("Qt's German catalogue is not installed (qt6-translations-l10n)");
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Update"),
        QStringLiteral("Download vollständig. Soll das Update gestartet werden?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QAbstractButton* b = box.button(QMessageBox::StandardButton(button));
    QVERIFY(b);
    QCOMPARE(b->text().remove(QLatin1Char('&')), text);
}

void TestQtTranslation::fileDialogCancel()
{
    if (!haveCatalogue())
        QSKIP("Qt's German catalogue is not installed (qt6-translations-l10n)");
    const QStringList texts = fileDialogButtonTexts();
    // On failure the message lists every button text found, joined by '|'.
    QVERIFY2(texts.contains(QStringLiteral("Abbrechen")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestQtTranslation::missingCatalogue()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!App::instance()->loadQtTranslation(empty.path()));
    // The German one loaded before is gone: Qt's English texts.
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Yes"));
    QVERIFY(fileDialogButtonTexts().contains(QStringLiteral("Cancel")));
}

int main(int argc, char* argv[])
{
    // The App exists before qExec, since the tests reach it through App::instance().
    App app(argc, argv);
    TestQtTranslation t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_qttranslation.moc"
