#pragma once
// The writes of the places windows into their tables, each in a transaction of
// its own. A refusal is shown ("Database Fehler: ", code and message, read
// while the statement still stands) and the transaction rolled back.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlConnection;

namespace TableWrite {

// Runs `write` between begin and commit; `write` may leave the text of its
// failure in `error`, else the connection's last error is shown.
bool inTransaction(SqlConnection& db, const std::function<bool(QString& error)>& write);

// One INSERT with `values` bound as texts to its "?" in order. The new row's
// ID; none when the database refused the row.
std::optional<qint64> insert(SqlConnection& db, const QString& sql, const QStringList& values);

}
