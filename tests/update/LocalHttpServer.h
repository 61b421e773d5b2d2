/*
 * Serves canned HTTP answers to the update tests from a loopback listener. The constructor listens
 * on a system-chosen port and hands every pending connection to serve, which buffers each socket's
 * bytes until the blank line ending the headers, records the request and answers from the route
 * table, falling back to a 404 whose body is "missing". Routes and the seen list are members
 * shared by all connections, so routes must be set before the client asks. Each answer closes the
 * connection except a trickling one, which keeps writing as long as its socket lives.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (port 0) with canned routes, for the
// update tests. Each route answers a path with a status, extra header lines
// and a body; a trickling route sends its body one byte per 50 ms and never
// ends. Every request is recorded with its path and User-Agent.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

struct HttpRoute {
    int status = 200;
    QByteArray reason = "OK";
    QList<QByteArray> headers; // "Name: value"
    QByteArray body;
    bool trickle = false;
};

struct HttpRequestSeen {
    QByteArray path;
    QByteArray userAgent;
};

class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port, which serverPort and base then report.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains in a loop because one signal can stand for several queued connections.
            while (QTcpSocket* s = nextPendingConnection())
                serve(s);
        });
    }

    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(serverPort()); }
    void route(const QByteArray& path, const HttpRoute& r) { m_routes.insert(path, r); }

    QList<HttpRequestSeen> seen;

private:
    void serve(QTcpSocket* s)
    {
        // One buffer per socket, freed together with the socket on disconnect.
        auto* buffer = new QByteArray;
        connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
            delete buffer;
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            // Partial headers stay buffered until the terminator arrives; anything after it, such
            // as a body, is dropped by the clear below.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            HttpRequestSeen req;
            // The request line "GET /path HTTP/1.1" split on spaces puts the path second; a short
            // line gives an empty path.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.path = first.value(1);
            for (const QByteArray& l : lines) {
                // Matched case-insensitively; 11 is the length of "user-agent:". A later matching
                // line overwrites an earlier one.
                if (l.toLower().startsWith("user-agent:"))
                    req.userAgent = l.mid(11).trimmed();
            }
            seen << req;
            answer(s, m_routes.value(req.path, HttpRoute {404, "Not Found", {}, "missing", false}));
        });
    }

    void answer(QTcpSocket* s, const HttpRoute& r)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
        // A trickling route advertises 1000000 bytes; at one byte per 50 ms that would take 50000
        // s, so the client keeps waiting for more.
        const qsizetype length = r.trickle ? 1000000 : r.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n";
        for (const QByteArray& h : r.headers)
            head += h + "\r\n";
        head += "\r\n";
        s->write(head);
        if (!r.trickle) {
            s->write(r.body);
            s->disconnectFromHost();
            return;
        }
        auto* timer = new QTimer(s);
        // The timer is a child of the socket, so it stops when the socket is deleted after
        // disconnecting.
        connect(timer, &QTimer::timeout, s, [s] { s->write("x"); });
        timer->start(50);
    }

    QHash<QByteArray, HttpRoute> m_routes;
};
