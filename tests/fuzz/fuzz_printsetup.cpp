// The stored page setup and the print presets: any bytes as the text stored
// under "PrinterSetup" (the first line) and as the preset list "DruckModi"
// (the other lines, one entry each). decode() reads what it can onto a PDF
// printer; what encode() then writes is one line and reads back to itself.
// A preset written back with a name the list can keep gives that name again.

#include "FuzzInput.h"

#include "app/ui/PrintBackend.h"
#include "print/PrintPresets.h"

#include <QApplication>
#include <QPrinter>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = FuzzInput::lines(data, size, 1);
    const QString stored = lines.first();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrintSetup::decode(stored, printer);
    const QString written = PrintSetup::encode(printer);
    if (written.contains(u'\t') || written.contains(u'\r') || written.contains(u'\n'))
        FuzzInput::fail("a page setup text over more than one line", written);
    // Reading it back gives the same text; only margins wider than a tiny page
    // are fitted to it once by the printer, after which the text stays.
    const auto reread = [](const QString& text) {
        QPrinter again(QPrinter::HighResolution);
        again.setOutputFormat(QPrinter::PdfFormat);
        if (!PrintSetup::decode(text, again))
            FuzzInput::fail("a written page setup is not read", text);
        return PrintSetup::encode(again);
    };
    const QString second = reread(written);
    if (reread(second) != second)
        FuzzInput::fail("a written page setup does not read back", stored + u'\n' + written + u'\n' + second);

    const QStringList presets = lines.mid(1, 40);
    for (const QString& e : presets) {
        const QString name = PrintPresets::field(e, 1);
        PrintPresets::rowText(e);
        const double x = PrintPresets::leadingNumber(PrintPresets::field(e, 3));
        const int y = PrintPresets::leadingInt(PrintPresets::field(e, 4));
        PrintPresets::leadingNumber(PrintPresets::field(e, 5));
        if (!std::isfinite(x) && !std::isinf(x))
            FuzzInput::fail("a preset coordinate that is no number", e);
        if (PrintPresets::isValidName(name)) {
            const QString back = PrintPresets::entry(name, 1, y, y, PrintPresets::field(e, 5));
            if (PrintPresets::field(back, 1) != name || PrintPresets::leadingInt(PrintPresets::field(back, 3)) != y)
                FuzzInput::fail("a preset written back reads otherwise", e + u'\n' + back);
        }
    }
    const int row = PrintPresets::startRow(presets, int(size % 7) - 1, size % 2 == 0);
    if (!presets.isEmpty() && (row < 0 || row >= presets.size()))
        FuzzInput::fail("a start row outside the list", QString::number(row));
    PrintPresets::applies(presets, row);
    return 0;
}
