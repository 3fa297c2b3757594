/*
 * Loads the web page module at most once per WebPageModule and hands out page widgets through the
 * function it exports. The program-wide instance also remembers a failed load, so its error is
 * printed once.
 */
#include "platform/qt/WebPageModule.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>

namespace vantorel::qt {

QString WebPageModule::defaultPath() {
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" VANTOREL_MODULES_FROM_BIN "/webengine.so");
}

QWidget* WebPageModule::create(QWidget* parent) {
    if (!tried_) {
        // Set before loading, so a failed load is never retried; later calls return nullptr at
        // once.
        tried_ = true;
        QLibrary library(path_);
        create_ = reinterpret_cast<Create>(library.resolve("vantorelCreateWebPage"));
        if (!create_) error_ = library.errorString();
    }
    return create_ ? create_(parent) : nullptr;
}

WebPageModule& WebPageModule::program() {
    static WebPageModule module(defaultPath());
    return module;
}

QWidget* WebPageModule::createPage(QWidget* parent) {
    WebPageModule& module = program();
    const bool reported = module.tried_;
    QWidget* page = module.create(parent);
    if (!page && !reported)
        std::fprintf(stderr, "vantorel: the web pages cannot be shown: %s\n",
                     qPrintable(module.error()));
    return page;
}

bool WebPageModule::pagesMissing() {
    const WebPageModule& module = program();
    return module.tried_ && !module.create_;
}

}  // namespace vantorel::qt
