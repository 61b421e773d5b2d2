/*
 * Implements the print seam. PrintBackend::current() returns the backend last set with setCurrent,
 * or else a static platform backend. PdfPrintBackend installs itself when constructed and restores
 * the previous backend when destroyed. PrintSetup turns a printer's page setup into a key=value
 * line separated by ';', stores it in the preferences, applies it to each new printer and reads
 * the chart state's page values from that printer. printDocument paints a cloned text document
 * page by page, and PrintToFile collects any file output in memory until finish() writes it to
 * disk.
 */
#include "app/ui/PrintBackend.h"

#include "app/PreferenceX.h"
#include "app/ui/AppWindow.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/WholeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static, so the pointer exists before any backend is set; nullptr stands for the
// platform backend.
PrintBackend*& currentBackend()
{
    static PrintBackend* backend = nullptr;
    return backend;
}

const QString kSetupKey = QStringLiteral("PrinterSetup");

// Percent-encodes everything but letters, digits, "-._~" and the blank, so the
// printer name can hold neither a field separator nor a line end.
QString escaped(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(" ")));
}

// Runs only after decode has split the line on ';' and '=', so separators escaped inside a name
// reappear only here. toLatin1 loses nothing because the encoded text is all ASCII.
QString unescaped(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

}

PrintBackend::~PrintBackend() = default;

std::unique_ptr<QPrinter> PrintBackend::makePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setResolution(PrintSetup::printResolution(*printer));
    return printer;
}

namespace {

// Runs Qt's dialog centred on the chart window, like the program's own dialogs
// (Qt would put it over its parent, or where the window system likes).
bool execCentred(QDialog& dialog)
{
    dialog.adjustSize();
    AppWindow::centreOnChart(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

}

bool PrintBackend::pageSetupDialog(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return execCentred(dialog);
}

bool PrintBackend::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return execCentred(dialog);
}

PrintBackend& PrintBackend::current()
{
    static PrintBackend platform;
    return currentBackend() ? *currentBackend() : platform;
}

void PrintBackend::setCurrent(PrintBackend* backend)
{
    currentBackend() = backend;
}

PdfPrintBackend::PdfPrintBackend(const QString& file, const QPageLayout& pageLayout)
    : pdfFile(file)
    , layout(pageLayout)
    , m_previous(currentBackend())
{
    setCurrent(this);
}

PdfPrintBackend::~PdfPrintBackend()
{
    // The previous backend is restored only if this one is still current; a backend set later
    // stays in place.
    if (currentBackend() == this)
        setCurrent(m_previous);
}

QPageLayout PdfPrintBackend::defaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::unique_ptr<QPrinter> PdfPrintBackend::makePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfFile);
    // Fixed at 300 dpi with the backend's layout. CurrentPrinterSetup may still overwrite that
    // layout from the stored setup afterwards.
    printer->setResolution(300);
    printer->setPageLayout(layout);
    return printer;
}

bool PdfPrintBackend::pageSetupDialog(QPrinter& printer, QWidget*)
{
    ++pageSetupDialogs;
    if (onPageSetup)
        onPageSetup(printer);
    return pageSetupAnswer;
}

bool PdfPrintBackend::printDialog(QPrinter& printer, QWidget*)
{
    ++printDialogs;
    if (onPrint)
        onPrint(printer);
    return printAnswer;
}

namespace PrintSetup {

QString encode(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    QString paper;
    // Custom sizes have no key, so they are written in points as custom:WxH. For example, a 100 by
    // 150 mm sheet becomes custom:283.465x425.197.
    if (size.id() == QPageSize::Custom) {
        const QSizeF pt = size.size(QPageSize::Point);
        paper = QStringLiteral("custom:%1x%2").arg(number(pt.width()), number(pt.height()));
    } else {
        paper = QPageSize::key(size.id());
    }
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // The names are escaped, so the text stays one line whatever a platform name holds.
    return QStringLiteral("printer=%1;paper=%2;orientation=%3;margins=%4,%5,%6,%7")
        .arg(escaped(printer.printerName()), escaped(paper),
            layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
            number(m.left()), number(m.top()), number(m.right()), number(m.bottom()));
}

bool decode(const QString& text, QPrinter& printer)
{
    // any becomes true once at least one field is recognised. The layout is applied to the printer
    // only then, so text that cannot be read leaves the printer unchanged.
    bool any = false;
    QPageLayout layout = printer.pageLayout();
    for (const QString& field : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = field.left(eq).trimmed();
        const QString value = field.mid(eq + 1).trimmed();
        if (key == QLatin1String("printer")) {
            const QString name = unescaped(value);
            // The name is applied only to a native printer that is installed, so PDF printers keep
            // their file output. A printer field still counts as read when its name is not
            // applied.
            if (!name.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat
                && QPrinterInfo::availablePrinterNames().contains(name)) {
                printer.setPrinterName(name);
                // Switching printers resets the layout to that printer's default, so the layout is
                // read again. The fields that follow in the text, as encode orders them, then
                // adjust it.
                layout = printer.pageLayout();
            }
            any = true;
        } else if (key == QLatin1String("paper")) {
            const QString paper = unescaped(value);
            if (paper.startsWith(QLatin1String("custom:"))) {
                const QStringList wh = paper.mid(7).split(QLatin1Char('x'));
                bool okW = false, okH = false;
                const double w = wh.value(0).toDouble(&okW), h = wh.value(1).toDouble(&okH);
                if (wh.size() == 2 && okW && okH && w > 0 && h > 0) {
                    layout.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point), layout.margins());
                    any = true;
                }
            } else {
                for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
                    const auto pageId = QPageSize::PageSizeId(id);
                    if (pageId != QPageSize::Custom && QPageSize::key(pageId) == paper) {
                        layout.setPageSize(QPageSize(pageId), layout.margins());
                        any = true;
                        break;
                    }
                }
            }
        } else if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("landscape") || value == QLatin1String("portrait")) {
                layout.setOrientation(
                    value == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
                any = true;
            }
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = value.split(QLatin1Char(','));
            double v[4] = {0, 0, 0, 0};
            bool ok = parts.size() == 4;
            for (int i = 0; ok && i < 4; ++i)
                v[i] = parts[i].toDouble(&ok);
            if (ok && std::all_of(std::begin(v), std::end(v), [](double x) { return x >= 0; })) {
                // Units and minimum margins are set before the margins, because setMargins rejects
                // values below the minimum. Zeroing the minimum lets any non-negative millimetre
                // margin through.
                layout.setUnits(QPageLayout::Millimeter);
                layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
                layout.setMargins(QMarginsF(v[0], v[1], v[2], v[3]));
                any = true;
            }
        }
    }
    if (any)
        printer.setPageLayout(layout);
    return any;
}

int printResolution(const QPrinter& printer)
{
    // A PDF file has no highest resolution (Qt reports 72 for it).
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return 300;
    const QList<int> supported = printer.supportedResolutions();
    const int highest = supported.isEmpty() ? 300 : *std::max_element(supported.begin(), supported.end());
    // Capped at 300: a printer reporting 600 and 1200 dpi prints at 300, and one reporting only
    // 150 prints at 150. An empty list or a non-positive maximum gives 300.
    return std::min(300, highest > 0 ? highest : 300);
}

void readPageValues(const QPrinter& printer, ChartState& state)
{
    PrintState& p = state.print;
    // Both rectangles are in device pixels at the printer's resolution; an A4 sheet at 300 dpi is
    // about 2480 by 3508.
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect sheet = printer.paperRect(QPrinter::DevicePixel).toRect();
    p.DruckseiteH = page.height();
    p.DruckseiteW = page.width();
    p.DruckblattH = sheet.height();
    p.DruckblattW = sheet.width();
    p.prtLandscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // prtscale is device pixels per point, so 300 dpi gives 300 / 72 ≈ 4.17.
    state.sizes.prtscale = printer.resolution() / 72.0;
}

QString storedSetup()
{
    QString text;
    PreferenceX::Prefs().Get(kSetupKey, text);
    return text;
}

void storeSetup(const QPrinter& printer)
{
    PreferenceX::Prefs().Set(kSetupKey, encode(printer));
    PreferenceX::Prefs().Save();
}

std::unique_ptr<QPrinter> CurrentPrinterSetup(bool reportMissing)
{
    std::unique_ptr<QPrinter> printer = PrintBackend::current().makePrinter();
    const QString stored = storedSetup();
    // decode's result is ignored. A stored text it cannot read leaves the backend's default setup
    // in place and shows no message.
    if (!stored.isEmpty())
        decode(stored, *printer);
    else if (reportMissing)
        MessageSink::show(QStringLiteral("Kein DruckerSetup gefunden."));
    return printer;
}

void DialogSeitenFormat()
{
    const std::unique_ptr<QPrinter> printer = CurrentPrinterSetup(true);
    readPageValues(*printer, m1());
}

bool DoPageSetupDialog(QWidget* parent)
{
    ChartState& st = m1();
    const std::unique_ptr<QPrinter> printer = CurrentPrinterSetup(false);
    // The dialog opens on the stored setup, with no message when none exists, so it starts from
    // the last confirmed choice.
    const bool confirmed = PrintBackend::current().pageSetupDialog(*printer, parent);
    if (confirmed) {
        storeSetup(*printer);
        readPageValues(*printer, st);
        // Clamped to at least 1; a 50 dpi printer would give 0.69 and gets 1 instead.
        st.sizes.prtscale = std::max(1.0, st.sizes.prtscale);
        if (st.print.DruckblattH <= 0)
            MessageSink::show(QStringLiteral("Blatthöhe=0 !\nDrucker angeschlossen ? "), MessageSink::Kind::Warning);
    }
    // This also runs on cancel, using the prtscale already held in the state.
    st.sizes.scale = std::max(1.0, st.sizes.prtscale);
    return confirmed;
}

}

PrintToFile::PrintToFile(QPrinter& printer)
    : m_printer(printer)
    , m_target(printer.outputFileName())
{
    if (m_target.isEmpty())
        return;
    // memfd_create gives an anonymous file in memory, and MFD_CLOEXEC keeps it out of child
    // processes. The printer then writes to it through its /proc/self/fd path.
    m_memory = ::memfd_create("vendrakollo-print", MFD_CLOEXEC);
    // Without a file in memory the printer writes its file itself.
    if (m_memory >= 0)
        m_printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_memory));
}

PrintToFile::~PrintToFile()
{
    if (m_memory < 0)
        return;
    // The real file name goes back to the printer unless a job is still active. A later
    // PrintToFile on the same printer then reads the disk name again.
    if (m_printer.printerState() != QPrinter::Active)
        m_printer.setOutputFileName(m_target);
    ::close(m_memory);
}

bool PrintToFile::finish()
{
    if (m_memory < 0)
        return true;
    // Preset to failure, so an fstat error or an empty memory file reports that the printer
    // delivered no pages.
    WholeFile::Result written {false, 0, QStringLiteral("Der Drucker hat keine Seiten geliefert.")};
    struct stat info {};
    if (::fstat(m_memory, &info) == 0 && info.st_size > 0) {
        const qsizetype size = qsizetype(info.st_size);
        void* bytes = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, m_memory, 0);
        if (bytes != MAP_FAILED) {
            written = WholeFile::write(m_target, QByteArrayView(static_cast<const char*>(bytes), size));
            ::munmap(bytes, size_t(size));
        } else {
            written = WholeFile::Result {false, errno, WholeFile::reason(errno)};
        }
    }
    if (written)
        return true;
    const QFileInfo target(m_target);
    MessageSink::show(QStringLiteral("Die Druckdatei konnte nicht gesichert werden. %1\n\nDatei: „%2“\nOrdner: „%3“")
                          .arg(written.reason, target.fileName(), QDir::toNativeSeparators(target.absolutePath())),
        MessageSink::Kind::Error);
    return false;
}

int printDocument(QTextDocument& doc, QPrinter& printer)
{
    // A clone is laid out for the printer, so the caller's document keeps its own paint device and
    // page size.
    const std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    // An empty printable area prints nothing and returns 0 before any file is touched.
    if (page.isEmpty())
        return 0;
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    int first = 1, last = pages;
    // Range example for a 10-page document: pages 3 to 0 print 3 to 10. Pages 12 to 15 give first
    // 12 > last 10, so the call returns 0.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
    }
    if (first > last)
        return 0;

    // Made before the painter begins, so the whole job goes to memory. It is declared first, so it
    // is destroyed after the painter and the printer's file name is restored, even when begin
    // fails.
    PrintToFile file(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    int printed = 0;
    for (int i = first; i <= last; ++i) {
        if (printed > 0)
            printer.newPage();
        // Page i is the band of the continuous layout from (i-1)·height to i·height. Translating
        // up by its top and clipping to it draws that band at the page's origin.
        const QRectF view(0, (i - 1) * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
        ++printed;
    }
    painter.end();
    return file.finish() ? printed : 0;
}
