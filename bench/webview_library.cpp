// The web view of bench_deferred_window, in a library of its own so the window need not link the
// web engine.

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* createWebView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    view->setHtml(QStringLiteral("<body style='background:#1b3a5f'></body>"));
    view->show();
    return view;
}
