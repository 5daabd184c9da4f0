// The bare window that bench_startup starts beside the application: a Qt
// Widgets main window of the application's size with a few fields and
// buttons, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTextEdit>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    auto* content = new QWidget(&window);
    window.setCentralWidget(content);
    content->setFixedSize(1320, 720);
    const char* labels[] = {"Server", "User", "Path", "Mount point"};
    int y = 20;
    for (const char* label : labels) {
        auto* caption = new QLabel(QString::fromLatin1(label), content);
        caption->setGeometry(20, y, 120, 22);
        auto* field = new QLineEdit(content);
        field->setGeometry(150, y, 300, 22);
        y += 32;
    }
    auto* result = new QTextEdit(content);
    result->setGeometry(20, y + 10, 1280, 120);
    const char* buttons[] = {"Generate", "Copy", "Save", "Mount"};
    int x = 20;
    for (const char* text : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(text), content);
        button->setGeometry(x, 680, 120, 24);
        x += 140;
    }
    window.show();
    return application.exec();
}
