#pragma once
// Moves styled text between the run model and a QTextDocument (Qt Gui), for the
// text windows: RTF data into a text area, and a text area's content out as RTF.

#include "text/RtfDocument.h"

#include <QString>

#include <memory>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

namespace RtfTextDocument {

// Inserts the runs at the cursor: '\n' starts a new paragraph, U+2028 stays a
// line break; a long paragraph is held in several blocks (LongLines).
void insert(QTextCursor& cursor, const RtfDocument& doc);
// The runs as a fragment of their own.
QTextDocumentFragment fragment(const RtfDocument& doc);
// The styled text of a document as runs; paragraphs are separated by '\n'. Text
// without a font of its own gets the face of the document's default font.
RtfDocument fromTextDocument(const QTextDocument& document);

// Fills a document step by step, so that a window can paint between the steps:
// the runs of RTF data at the cursor as insert() puts them, or plain text with
// the cursor's format.
class StepFill {
public:
    StepFill(const QTextCursor& cursor, RtfDocument runs);
    StepFill(const QTextCursor& cursor, QString plain);
    ~StepFill();

    // Inserts about `characters` more; true while some are left.
    bool step(qsizetype characters);
    // Steps after the first join its undo step: the whole fill is undone at
    // once, as one insertion would be. Each step by itself otherwise.
    void setOneUndoStep(bool one) { m_oneUndoStep = one; }
    qsizetype total() const { return m_total; }
    qsizetype inserted() const { return m_inserted; }

private:
    std::unique_ptr<QTextCursor> m_cursor;
    RtfDocument m_runs;
    bool m_plain = false;
    bool m_oneUndoStep = false;
    qsizetype m_run = 0;
    qsizetype m_offset = 0;
    qsizetype m_total = 0;
    qsizetype m_inserted = 0;
};

// RTF data (or plain text, see TextCodec::isRtf) replacing the document's content.
void setRtf(QTextDocument& document, const QString& rtf);
// The document's content as RTF data.
QString toRtf(const QTextDocument& document);

}
