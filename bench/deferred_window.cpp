// How far deferring the web engine could go: a bare 240 × 570 window that does not link the web
// engine, composes through OpenGL from its first frame (a hidden QOpenGLWidget asks for it), and
// loads a small library with the web view once it is shown.

#include <QApplication>
#include <QLibrary>
#include <QOpenGLWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

int main(int argc, char** argv) {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // What the web engine needs set before the application exists when it is loaded later.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(754, 30, 240, 570);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 480, 10, 10);
    (new QOpenGLWidget(&window))->hide();
    window.show();
    QTimer::singleShot(0, &window, [&] {
        QLibrary library(QCoreApplication::applicationDirPath() + "/libbench_webview.so");
        using Create = QWidget* (*)(QWidget*);
        if (auto create = reinterpret_cast<Create>(library.resolve("createWebView")))
            layout->addWidget(create(&window));
        else
            qWarning("%s", qPrintable(library.errorString()));
    });
    return app.exec();
}
