// A call asked for several times before the event loop turns is made once,
// at the turn; asked again after it, once more; never after its owner is gone.

#include "core/LaterOnce.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

class TestLaterOnce : public QObject {
    Q_OBJECT

private slots:
    void onceForSeveralRequests();
    void notAfterTheOwnerIsGone();
};

void TestLaterOnce::onceForSeveralRequests()
{
    QObject owner;
    int calls = 0;
    LaterOnce later(&owner, [&] { ++calls; });
    later.request();
    later.request();
    later.request();
    QCOMPARE(calls, 0);
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    later.request();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 2);
}

void TestLaterOnce::notAfterTheOwnerIsGone()
{
    struct Owner : QObject {
        int* calls = nullptr;
        LaterOnce later {this, [this] { ++*calls; }};
    };
    int calls = 0;
    auto owner = std::make_unique<Owner>();
    owner->calls = &calls;
    owner->later.request();
    owner.reset();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(TestLaterOnce)
#include "tst_lateronce.moc"
