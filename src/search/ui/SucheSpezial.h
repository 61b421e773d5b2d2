#pragma once
// The special search: a borderless panel below the horoscope list with the
// criteria "Objekt1" or "Grad", "in Haus", "Konstell.", "Orbis" and "mit
// Objekt2"; "suchen" lists the stored horoscopes whose positions meet them,
// with a line describing the criteria above the list. The criteria record,
// the test of a row and the description are SpecialSearch (vk_search); this
// window feeds them and hands the hits to the list in one batch.
//
// Registry slot SucheSpezial, key "SucheSpezial". It finds the list through
// the registry when it opens and docks below it on the list's "SucheSpezial"
// and after each of its moves (once per event-loop turn). It only reads the
// database.

#include "app/ui/AppWindow.h"
#include "core/LaterOnce.h"
#include "search/SpecialSearch.h"

#include <QPointer>

#include <optional>

class QCloseEvent;
class QComboBox;
class SqlStop;
class QLineEdit;
class QPushButton;
class SucheHoroskop;
class WindowRegistry;
struct AppContext;

class SucheSpezial : public AppWindow {
    Q_OBJECT
public:
    explicit SucheSpezial(AppContext& ctx);

    const SpecialSearch::Criteria& criteria() const { return m_criteria; }

    // "suchen": true when the stored horoscopes were searched. Cut short
    // ("Abbruch", stopSearch(), the panel closing) the list stays empty and
    // its record label reads "Records: abgebrochen".
    bool BtnOk_Action();
    // True while "suchen" reads the stored horoscopes.
    bool searching() const { return m_stop != nullptr; }
    // Cuts a search under way short.
    void stopSearch();
    // "clear": every criterion off, the choices rebuilt, both fields empty.
    void BtnClear_Action();
    // "schließen": every stored horoscope listed again, the panel closed.
    void BtnCancel_Action();
    // Left edge on the list's, top one point below it.
    void dock();

    QComboBox* SObj1() const { return m_SObj1; }
    QLineEdit* SObj2() const { return m_SObj2; }
    QLineEdit* SObj3() const { return m_SObj3; }
    QComboBox* SObj4() const { return m_SObj4; }
    QComboBox* SObj5() const { return m_SObj5; }
    QComboBox* SObj6() const { return m_SObj6; }
    QPushButton* BtnOk() const { return m_BtnOk; }
    QPushButton* BtnClear() const { return m_BtnClear; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void escapePressed() override;
    // Without a stored position: docked below the list while that is shown.
    bool placeWhenNew() override;

private:
    void buildControls();
    void fillPopups();
    void change(SpecialSearch::Control control, int row, const QString& text = QString());
    void setOrbColour(bool error);
    void followList();
    SucheHoroskop* list() const;
    // Lists the stored horoscopes that meet the criteria (described by
    // `description` above the list); as BtnOk_Action once the criteria hold.
    bool search(SpecialSearch::Criteria criteria, QString description);

    WindowRegistry& m_windows;
    SpecialSearch::Criteria m_criteria = SpecialSearch::cleared();
    QPointer<SucheHoroskop> m_list;
    // The moves of a drag dock the panel once.
    LaterOnce m_dockSoon {this, [this] { dock(); }};
    // The stop of the search under way, and whether the panel closed meanwhile.
    SqlStop* m_stop = nullptr;
    bool m_closedWhileSearching = false;
    bool m_changedWhileSearching = false;
    // The last search started, to search again when its hits are out of date.
    struct Searched {
        SpecialSearch::Criteria criteria;
        QString description;
    };
    std::optional<Searched> m_searched;

    QComboBox* m_SObj1 = nullptr;
    QLineEdit* m_SObj2 = nullptr;
    QComboBox* m_SObj4 = nullptr;
    QComboBox* m_SObj5 = nullptr;
    QLineEdit* m_SObj3 = nullptr;
    QComboBox* m_SObj6 = nullptr;
    QPushButton* m_BtnClear = nullptr;
    QPushButton* m_BtnCancel = nullptr;
    QPushButton* m_BtnOk = nullptr;
};
