// The only code of the program that links the web engine. The window loads this module once it
// has been painted, so starting the program does not wait for the engine's libraries.

#include "platform/qt/WebPageModule.h"

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* vantorelCreateWebPage(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    view->setObjectName(QLatin1String(vantorel::qt::kWebPageName));
    return view;
}
