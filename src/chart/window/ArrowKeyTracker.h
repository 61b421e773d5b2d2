#pragma once
// Which arrow keys are held now. Qt delivers key events but cannot be asked
// for the keyboard's state, so the tracker watches the program's key presses
// and releases (an application-wide event filter) and forgets every key when
// the program loses the keyboard. The chart window polls it every 50 ms.

#include <QObject>

class ArrowKeyTracker : public QObject {
    Q_OBJECT
public:
    explicit ArrowKeyTracker(QObject* parent = nullptr);
    ~ArrowKeyTracker() override;

    bool upHeld() const { return m_up; }
    bool downHeld() const { return m_down; }
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_up = false;
    bool m_down = false;
};
