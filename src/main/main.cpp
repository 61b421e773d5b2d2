#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendrakollo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vendrakollo"));
    window.resize(916, 690);
    window.show();
    return app.exec();
}
