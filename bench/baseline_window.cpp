// The baselines of the start-up figures: a bare 240 × 570 frameless window, built once without
// the web engine and once with it, where one QWebEngineView is added once the window is shown,
// as the client adds its views.

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

#ifdef WITH_WEB_ENGINE
#include <QUrl>
#include <QWebEngineView>
#endif

int main(int argc, char** argv) {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(754, 30, 240, 570);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 480, 10, 10);
    window.show();
#ifdef WITH_WEB_ENGINE
    // A page the baseline loads itself: the web engine does the same work with no server.
    QTimer::singleShot(0, &window, [&] {
        auto* view = new QWebEngineView(&window);
        layout->addWidget(view);
        view->setHtml(QStringLiteral("<body style='background:#1b3a5f'></body>"));
        view->show();
    });
#endif
    return app.exec();
}
