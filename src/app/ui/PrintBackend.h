#pragma once
// The print seam of the program. Every window prints through it:
//   - PrintBackend makes printers and shows the page setup and print dialogs.
//     The program uses the platform's printer and Qt's dialogs; a test puts a
//     PdfPrintBackend in place, which makes PDF printers at 300 dpi with a fixed
//     page layout and answers the dialogs without showing them.
//   - PrintSetup keeps the page setup of the run: the preference
//     "PrinterSetup" holds our own one-line text of it (printer, paper,
//     orientation, margins), and the page values of the chart state
//     (DruckseiteW/H, DruckblattW/H, prtLandscape, prtscale) are read from a
//     printer in device pixels at min(300, the printer's maximum) dpi.
//   - printDocument() prints a text document page by page.
//   - PrintToFile stands between a printer that writes a file and the disk.

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class QWidget;
struct ChartState;

class PrintBackend {
public:
    PrintBackend() = default;
    virtual ~PrintBackend();
    PrintBackend(const PrintBackend&) = delete;
    PrintBackend& operator=(const PrintBackend&) = delete;

    // A new printer at its resolution, at most 300 dpi.
    virtual std::unique_ptr<QPrinter> makePrinter();
    // The page setup dialog for `printer`; true when the user confirmed it.
    // Qt's dialogs open centred on the chart window (AppWindow::centreOnChart).
    virtual bool pageSetupDialog(QPrinter& printer, QWidget* parent);
    // The print dialog for `printer`; true when the user confirmed it.
    virtual bool printDialog(QPrinter& printer, QWidget* parent);

    // The backend in use: the one set last, else the platform's.
    static PrintBackend& current();
    // nullptr: back to the platform's.
    static void setCurrent(PrintBackend* backend);
};

// A backend for tests: every printer writes the PDF file `pdfFile` at 300 dpi
// with the page layout `layout` (default: A4 portrait without margins). The
// dialogs are never shown: they count, call the hook (standing for what the
// user chose) and answer as set. It puts itself in place for its lifetime.
class PdfPrintBackend : public PrintBackend {
public:
    explicit PdfPrintBackend(const QString& pdfFile, const QPageLayout& layout = defaultLayout());
    ~PdfPrintBackend() override;

    static QPageLayout defaultLayout();

    std::unique_ptr<QPrinter> makePrinter() override;
    bool pageSetupDialog(QPrinter& printer, QWidget* parent) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;

    QString pdfFile;
    QPageLayout layout;
    bool pageSetupAnswer = true;
    bool printAnswer = true;
    std::function<void(QPrinter&)> onPageSetup; // the user's choice in the page setup dialog
    std::function<void(QPrinter&)> onPrint; // the user's choice in the print dialog
    int pageSetupDialogs = 0;
    int printDialogs = 0;

private:
    PrintBackend* m_previous = nullptr;
};

namespace PrintSetup {

// Our one-line text of a printer's page setup: printer name, paper, orientation
// and margins. It never holds TAB, CR or LF.
QString encode(const QPrinter& printer);
// Applies a text made by encode() to `printer`: the printer name when such a
// printer exists, then paper, orientation and margins. Parts it cannot read
// are left as the printer has them; false when nothing could be read.
bool decode(const QString& text, QPrinter& printer);

// The printer resolution the program prints at: min(300, the printer's
// maximum) dpi; 300 for a PDF file (also Qt's stand-in without printers).
int printResolution(const QPrinter& printer);

// The page values of `printer` into the chart state: printable area and
// sheet in device pixels, orientation, prtscale = resolution / 72.
void readPageValues(const QPrinter& printer, ChartState& state);

// The stored page setup ("PrinterSetup") as text; empty when none is stored.
QString storedSetup();
// Stores the page setup of `printer` under "PrinterSetup" and writes the
// preferences file.
void storeSetup(const QPrinter& printer);

// A new printer of the current backend carrying the stored page setup. Without
// one the printer keeps the backend's default; with `reportMissing` the message
// "Kein DruckerSetup gefunden." is shown then.
std::unique_ptr<QPrinter> CurrentPrinterSetup(bool reportMissing = true);

// The page values from the stored setup, no dialog, nothing stored.
void DialogSeitenFormat();

// The page setup dialog on the stored setup. On confirmation the setup is
// stored and the page values are read (prtscale at least 1; a sheet height of
// 0 or less is reported). In every case scale becomes max(1, prtscale).
// Returns true when confirmed.
bool DoPageSetupDialog(QWidget* parent = nullptr);

}

// Prints `doc` onto `printer` page by page (the printer's page range when it
// has one) at the printer's resolution; `doc` itself is not changed. Returns
// the number of pages printed, 0 when the printer could not be started or its
// file not written (said).
int printDocument(QTextDocument& doc, QPrinter& printer);

// A printer that writes a file (the print dialog's "Print to file", the
// tests' PDF printer) writes it into memory while the pages are painted;
// finish() then writes the file as WholeFile::write does, so that a full disk
// leaves an older file as it was. Made before the painter begins, finished
// after it ended; a printer without a file is left alone.
class PrintToFile {
public:
    explicit PrintToFile(QPrinter& printer);
    ~PrintToFile();
    PrintToFile(const PrintToFile&) = delete;
    PrintToFile& operator=(const PrintToFile&) = delete;

    // Writes the file; false after a German message naming it and what
    // failed. True at once for a printer without a file.
    bool finish();

private:
    QPrinter& m_printer;
    QString m_target;
    int m_memory = -1;
};
