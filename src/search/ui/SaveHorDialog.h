#pragma once
// The save dialog: stores the chart being worked on (entry record, cusps,
// bodies, flag word, the comment of field 20 as it stands) as the row of
// table Horoskope with the record number in its field.
//
// Registry slot SaveHorDialog, key "Horoskop sichern"; application-modal.
// Open it through the registry (windows->open(WindowSlot::SaveHorDialog));
// nothing is passed in or read back. An open comment window on the chart
// puts its words into field 20 as the dialog opens. A header the program made
// for the comment names the moment stored (CommentHeader::renewed; the
// comment window follows). It proposes the chart's own number when the chart is stored,
// else the highest stored number + 1; a number whose row holds other names,
// belongs to another chart or is shared by several rows is overwritten only
// after a question ("Überschreiben" / "Neue Nummer" / "Abbruch"). A successful save sets
// HorRecNr, asks an open horoscope list to read its rows again (the save
// returns once its row is written; the list follows aside) and sets
// Flg_Komment from field 20 (announced by chartEvents().displayChanged()).

#include "app/ui/AppWindow.h"
#include "db/HoroskopRecord.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class SqlConnection;
class QLineEdit;
class QPushButton;
class WindowRegistry;
struct AppContext;

class SaveHorDialog : public AppWindow {
    Q_OBJECT
public:
    explicit SaveHorDialog(AppContext& ctx);

    // "Speichern": true when the row was written (the dialog then closes).
    // At the quit an open time step ends first with its "Abbruch".
    bool BtnSpeichern_Action();
    // "Neue Nr": the next number after the last one shown.
    void NeueNr_Action();
    // "Abbruch": writes nothing; an open comment window stays with its words.
    void BtnCancel_Action();

    qint64 lastHrecNr() const { return m_lastHrecNr; }
    QLineEdit* EditHorNr() const { return m_EditHorNr; }
    QLabel* HorNrTxt() const { return m_HorNrTxt; }
    QPushButton* NeueNr() const { return m_NeueNr; }
    QPushButton* BtnSpeichern() const { return m_BtnSpeichern; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void escapePressed() override;

private:
    void buildControls();
    // False when the highest number could not be read (said, the dialog closes).
    bool EditHorNr_Open();
    // The question before the row(s) under nr are overwritten: empty when
    // nothing needs asking, nothing when the select failed (said).
    std::optional<QString> overwriteQuestion(qint64 nr);
    // "Neue Nummer" of that question: the field shows the highest stored
    // number + 1, and "Neue Nr" goes on from there.
    void proposeFreeNumber();
    // A read of table Horoskope by record number: here through the index of
    // the record numbers, else (its making was cut short) aside with the
    // progress window, a read of the whole table taking seconds. `read`
    // returns false on failure, whose text goes into `error`. Cut: "Abbruch",
    // or the dialog closed meanwhile (it then goes once the read returned).
    enum class Read { Done, Failed, Cut };
    Read readByNumber(const QString& info, const std::function<bool(SqlConnection&)>& read, QString& error);
    // The highest stored number (Datenbank::maxHRecNr) so read; `held`, when
    // given, tells whether a failed read met another program's lock.
    Read readHighest(std::optional<qint64>& highest, QString& error, bool* held = nullptr);

    WindowRegistry& m_windows;
    qint64 m_lastHrecNr = 0;
    // The rows under the number asked about, read without the index: the
    // write finds them by ID once it has checked they are still those rows.
    std::optional<QList<Datenbank::StoredNames>> m_holders;
    QLineEdit* m_EditHorNr = nullptr;
    QLabel* m_HorNrTxt = nullptr;
    QPushButton* m_NeueNr = nullptr;
    QPushButton* m_BtnSpeichern = nullptr;
    QPushButton* m_BtnCancel = nullptr;
};
