#pragma once
// The transit overlay: a second chart laid around the radix (m1().chart.trpl
// with its entry record TrEing), made for the present moment or a typed date
// by the chart computation, or taken from a stored chart by the horoscope
// list. These steps work on the shared state; the overlay dialog calls them.
//
// A computed overlay asks the engine for the true universal moment: "now" in
// UTC, a typed date and time read on the clocks of the AC-clock home place on
// that date, in the zone its zone name has then, summer or winter (an empty
// time keeps the chart's universal time of day). The overlay's date is read in the
// calendar the date itself calls for (Gregorian from 15.10.1582), whatever
// calendar the radix uses. The radix (entry record, bodies, cusps, house
// widths, flags) is the same afterwards.

#include <QDateTime>
#include <QString>

namespace TransitOverlay {

// The overlay of the moment `nowUtc` at the AC-clock home place. False when
// the engine gave no usable reply: no overlay is shown then.
bool fromNow(const QDateTime& nowUtc);

// The overlay of a typed date (already accepted by the whole-date check) and
// time ("hh:mm:ss" or empty) at the chart's place. A time the home place's
// clocks skipped on that date is refused with its message. `normalised` gets the date
// as the overlay uses it ("31.02.2021" becomes "03.03.2021"). False when the
// moment cannot be computed (message shown) or the engine failed.
bool fromDate(const QString& date, const QString& time, QString* normalised = nullptr);

// The date text "dd.MM.yyyy" of a typed date read in its own calendar; empty
// when it cannot be read.
QString normaliseDate(const QString& date);

// "Horoskop": the next row loaded from the horoscope list becomes the overlay;
// until then the page shows none.
void awaitStoredChart();

// "Abbruch" (also a list closed without a row): no overlay.
void cancel();

// The overlay's subtitle line for a date.
QString subtitle(const QString& date);

}
