/*
 * Drives MessageBoxes::ask through its modal box without a user. whenShown queues a zero-delay
 * callback before ask is called; once ask's modal loop runs, the callback finds the box as the
 * active modal widget and presses a key, closes it or clicks a button. keysGiveTheirAnswers gives
 * ask a pair of button indices, one for Return and one for closing, and checks the index it
 * returns. defaultButtonHasTheFocus checks that the Return button is both default and focused.
 */
#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Acts on the question box once it is up: a key, its close button or a click.
void whenShown(std::function<void(QMessageBox&)> act)
{
    // A zero-delay timer fires only when an event loop runs, here the modal loop ask starts, so it
    // must be queued before ask. QVERIFY inside the lambda returns only from the lambda, so act is
    // skipped when no modal box is found.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(*box);
    });
}

}

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void keysGiveTheirAnswers_data();
    void keysGiveTheirAnswers();
    void defaultButtonHasTheFocus();
};

void TestMessageBoxes::keysGiveTheirAnswers_data()
{
    // onReturn and onClose are button indices passed to ask as one pair; answer is the index ask
    // must return.
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("onReturn");
    QTest::addColumn<int>("onClose");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    const QStringList overwrite {"Überschreiben", "Neue Nummer", "Abbruch"};
    // The overwrite question keeps the stored row on Return and on closing.
    QTest::newRow("overwrite: Return") << overwrite << 2 << 2 << "Return" << 2;
    QTest::newRow("overwrite: Enter") << overwrite << 2 << 2 << "Enter" << 2;
    QTest::newRow("overwrite: Escape") << overwrite << 2 << 2 << "Escape" << 2;
    QTest::newRow("overwrite: close button") << overwrite << 2 << 2 << "close" << 2;
    QTest::newRow("overwrite: click Überschreiben") << overwrite << 2 << 2 << "click 0" << 0;
    QTest::newRow("overwrite: click Neue Nummer") << overwrite << 2 << 2 << "click 1" << 1;
    // A question with a default and another cancel answer.
    const QStringList comment {"Nein", "Ja"};
    QTest::newRow("default and cancel: Return") << comment << 0 << 1 << "Return" << 0;
    QTest::newRow("default and cancel: Escape") << comment << 0 << 1 << "Escape" << 1;
    QTest::newRow("default and cancel: close button") << comment << 0 << 1 << "close" << 1;
    // Questions that destroy nothing keep the first button for both.
    const QStringList retry {"Wiederholen", "Beenden"};
    QTest::newRow("first button: Return") << retry << 0 << 0 << "Return" << 0;
    QTest::newRow("first button: Escape") << retry << 0 << 0 << "Escape" << 0;
    QTest::newRow("first button: close button") << retry << 0 << 0 << "close" << 0;
    QTest::newRow("first button: click Beenden") << retry << 0 << 0 << "click 1" << 1;
}

void TestMessageBoxes::keysGiveTheirAnswers()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, onReturn);
    QFETCH(int, onClose);
    QFETCH(QString, action);
    QFETCH(int, answer);
    whenShown([action](QMessageBox& box) {
        // Keys go to the focused widget, as a real key press would, or to the box when nothing
        // inside it has focus.
        QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
        if (action == QLatin1String("Return"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (action == QLatin1String("Enter"))
            QTest::keyClick(focus, Qt::Key_Enter);
        else if (action == QLatin1String("Escape"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            box.close();
        else
            box.buttons().at(action.mid(6).toInt())->click();
        // A box that ignored the action would hold the test up: close it by a button.
        QTimer::singleShot(0, &box, [&box] {
            // Queued after the action, so it finds the box still visible only when the action did
            // not end ask; clicking the last button then lets ask return.
            if (box.isVisible())
                box.buttons().constLast()->click();
        });
    });
    QCOMPARE(MessageBoxes::ask(QStringLiteral("Frage?"), buttons, QString(), {onReturn, onClose}), answer);
}

void TestMessageBoxes::defaultButtonHasTheFocus()
{
    QString focused;
    QString defaultCaption;
    whenShown([&](QMessageBox& box) {
        if (auto* b = qobject_cast<QPushButton*>(box.focusWidget()))
            focused = b->text();
        if (QPushButton* b = box.defaultButton())
            defaultCaption = b->text();
        box.buttons().constFirst()->click();
    });
    MessageBoxes::ask(QStringLiteral("Wollen Sie ( Einen Record) wirklich löschen?"),
        {QStringLiteral("Löschen"), QStringLiteral("Abbruch")}, QString(), {0, 1});
    // Return is mapped to index 0, so the first button must be both the default and the focused
    // one.
    QCOMPARE(defaultCaption, QStringLiteral("Löschen"));
    QCOMPARE(focused, QStringLiteral("Löschen"));
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
