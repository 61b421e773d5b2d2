/*
 * Tests MenuRegistry, which maps menu item names to QAction pointers, and the two enabling sets
 * AblageMenuEnable and EnableAllMenu1. The Bar fixture registers every name of both sets plus
 * ExtrasKorrektur, each as a disabled action. enablingSets runs one set and checks which items end
 * up enabled. The remaining tests cover the registry on its own: names with no action are skipped,
 * a deleted action drops out, adding a name again replaces its action, adding nullptr removes it,
 * and lookups match letter case exactly.
 */
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QTest>

#include <memory>
#include <vector>

class TestMenuRegistry : public QObject {
    Q_OBJECT

private:
    // Registers every item of both sets plus one item neither set touches, all disabled.
    struct Bar {
        // Declared before actions, so actions are destroyed first, while the registry still
        // exists.
        MenuRegistry registry;
        std::vector<std::unique_ptr<QAction>> actions;
        Bar()
        {
            // The two sets may share names, so duplicates are removed; each name then gets exactly
            // one action.
            QStringList all = ablageMenuItems() + allMenu1Items();
            // An item in neither set, so the tests can check that neither set touches it.
            all << QStringLiteral("ExtrasKorrektur");
            all.removeDuplicates();
            for (const QString& name : all) {
                // The vector owns the actions. The registry gets only plain pointers.
                actions.push_back(std::make_unique<QAction>(name));
                actions.back()->setEnabled(false);
                registry.add(name, actions.back().get());
            }
        }
        // Looks the action up by its exact name.
        bool enabled(const char* name) const { return registry.action(QString::fromLatin1(name))->isEnabled(); }
    };

private slots:
    void enablingSets_data()
    {
        // ablage picks AblageMenuEnable when true and EnableAllMenu1 when false. item is the name
        // checked afterwards.
        QTest::addColumn<bool>("ablage");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Ablage enables Beenden") << true << "AppQuit" << true;
        QTest::newRow("Ablage enables AC-Uhr") << true << "ExtrasACUhr" << true;
        QTest::newRow("Ablage enables TextFenster") << true << "ExtrasTextFenster" << true;
        QTest::newRow("Ablage leaves Ausloesungen") << true << "ExtrasAusloesungen" << false;
        QTest::newRow("Ablage leaves Korrektur") << true << "ExtrasKorrektur" << false;
        QTest::newRow("All enables Ausloesungen") << false << "ExtrasAusloesungen" << true;
        QTest::newRow("All enables Pl auf Achse") << false << "ExtrasPlMC" << true;
        QTest::newRow("All enables Horoskop anzeigen") << false << "ExtrasShowHoroskop" << true;
        // AblageSichernInDatei and AppQuit are enabled only by the other set.
        QTest::newRow("All leaves sichern in Datei") << false << "AblageSichernInDatei" << false;
        QTest::newRow("All leaves Beenden") << false << "AppQuit" << false;
    }
    void enablingSets()
    {
        QFETCH(bool, ablage);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        Bar bar;
        if (ablage)
            AblageMenuEnable(bar.registry);
        else
            EnableAllMenu1(bar.registry);
        QCOMPARE(bar.registry.action(item)->isEnabled(), enabled);
    }

    // The expected name counts of both sets, so adding or dropping a name from either set fails
    // here.
    void setSizes()
    {
        QCOMPARE(ablageMenuItems().size(), 11);
        QCOMPARE(allMenu1Items().size(), 14);
    }

    // Enabling never disables: an already enabled item outside the set stays enabled.
    void enablingDisablesNothing()
    {
        Bar bar;
        // Enabled before either set runs. Both sets leave it enabled, so enabling never turns an
        // item off.
        bar.registry.action(QStringLiteral("ExtrasKorrektur"))->setEnabled(true);
        EnableAllMenu1(bar.registry);
        AblageMenuEnable(bar.registry);
        QVERIFY(bar.enabled("ExtrasKorrektur"));
    }

    // Missing or deleted actions are skipped instead of failing.
    void missingAndDeletedActions()
    {
        MenuRegistry registry;
        // enable returns 0 when no name has an action, and 1 once only AppQuit is registered.
        QCOMPARE(registry.enable(ablageMenuItems()), 0);
        auto quit = std::make_unique<QAction>(QStringLiteral("Beenden"));
        quit->setEnabled(false);
        registry.add(QStringLiteral("AppQuit"), quit.get());
        QCOMPARE(registry.enable(ablageMenuItems()), 1);
        QVERIFY(quit->isEnabled());
        // Deleting the action removes it from the registry: the lookup gives nullptr and no names
        // remain.
        quit.reset();
        QCOMPARE(registry.action(QStringLiteral("AppQuit")), nullptr);
        QVERIFY(registry.names().isEmpty());
        // Running a set over a registry whose only action is gone completes without a lookup
        // failing.
        AblageMenuEnable(registry);
    }

    void replaceAndRemove()
    {
        MenuRegistry registry;
        QAction first, second;
        registry.add(QStringLiteral("ExtrasSeptar"), &first);
        // Adding the same name again replaces the first action.
        registry.add(QStringLiteral("ExtrasSeptar"), &second);
        QCOMPARE(registry.action(QStringLiteral("ExtrasSeptar")), &second);
        // Lookups match letter case exactly.
        QCOMPARE(registry.action(QStringLiteral("extrasseptar")), nullptr);
        // Adding nullptr under a name removes that name's action.
        registry.add(QStringLiteral("ExtrasSeptar"), nullptr);
        QCOMPARE(registry.action(QStringLiteral("ExtrasSeptar")), nullptr);
    }
};

// QTEST_MAIN runs the private slots. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(TestMenuRegistry)
#include "tst_menuregistry.moc"
