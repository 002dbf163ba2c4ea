#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvanta"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvanta V1.0"));
    window.setCentralWidget(new QLabel(QStringLiteral("Korvanta"), &window));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
