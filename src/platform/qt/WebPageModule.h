#pragma once

#include <QCoreApplication>
#include <QString>

#include <utility>

class QWidget;

namespace vantorel::qt {

// The object name of every page widget the module makes: a window finds its pages by it.
inline constexpr char kWebPageName[] = "webPage";

// The visible pages come from a module of their own that links the web engine, loaded the first
// time a page is asked for: linking the engine into the program would make every start wait for
// its libraries before the window can appear. A page is a QWidget whose "url" property loads and
// reports the address.
class WebPageModule {
  public:
    // What the web engine needs of the application when it is loaded after it: call before the
    // QApplication exists, in every program that may show pages.
    static void prepareApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

    // Where the program's modules are installed, relative to its own folder.
    static QString defaultPath();

    explicit WebPageModule(QString path) : path_(std::move(path)) {}

    // A new page in parent; nullptr when the module cannot be loaded (error() then says why).
    QWidget* create(QWidget* parent);
    QString error() const { return error_; }

    // The program's module. Says once on standard error when it cannot be loaded.
    static QWidget* createPage(QWidget* parent);
    // The program's module was tried and could not be loaded: no page will come.
    static bool pagesMissing();

  private:
    static WebPageModule& program();

    using Create = QWidget* (*)(QWidget*);
    QString path_;
    bool tried_ = false;
    Create create_ = nullptr;
    QString error_;
};

}  // namespace vantorel::qt
