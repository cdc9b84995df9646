// The yardstick of the start benchmark: the least Qt widgets program that
// shows a window, built and started the same way as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
