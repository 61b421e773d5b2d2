#pragma once
// The companion windows that the chart toolbar opens, reached through their
// accessors. Each part of the program installs the accessor of its window when
// it is built; until then the entry is empty, the window counts as missing and
// its toolbar button stays disabled.
//
// An accessor makes and opens the window when it is not open and returns it.
// Whether a window is open is read from its slot in the window registry, and
// closing goes through that slot, so nothing here opens a closed window.

#include <QString>

#include <functional>

class QWidget;

struct ChartCompanionWindows {
    std::function<QWidget*()> SucheHoroskop; // horoscope list (slot 3)
    // The list's own comparison toggle: pressed and visible, or released and hidden.
    std::function<void(QWidget* list, bool on)> setListComparison;
    std::function<QWidget*()> GebDaten; // birth-data window (slot 2)
    std::function<QWidget*()> Ephemeride2; // ephemeris window (slot 21)
    std::function<QWidget*()> TransiteDlg; // transit overlay dialog
    std::function<QWidget*()> Info; // text-info panel (slot 10)
    // TextFenster.TextFensterModus(comment mode, record number) on the text
    // window, which is made on first use.
    std::function<void(bool commentMode, qint64 recordNumber)> TextFensterModus;
    std::function<QWidget*()> Ausloesungen; // trigger dialog (slot 17)
    // Of an open trigger dialog: both date fields, its apply, its page (0 the
    // houses, 1 one degree per year, repainted at once).
    std::function<void(const QString& date)> setTriggerDates;
    std::function<void()> DoAusl;
    std::function<void(int page)> setTriggerPage;
};

ChartCompanionWindows& chartCompanionWindows();

// The open window of a registry slot, or nullptr.
QWidget* companionWindow(int slot);
// Closes the window of a slot when one is open; true when one was.
bool closeCompanionWindow(int slot);
