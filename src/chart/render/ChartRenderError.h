#pragma once
// The error that ends the drawing of a chart page: a chart table read outside
// its entries, a group-fate query that failed. The page is drawn up to the
// point of the error; the caller of the page drawing reports the German text.

#include <QString>

#include <stdexcept>

class ChartRenderError : public std::runtime_error {
public:
    explicit ChartRenderError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
