#pragma once

// The real client in the test's process (models, views, UDP, SQLite, hidden browser), driven
// through its widgets as a user would, against a service on loopback.

#include "Fakes.h"
#include "ServiceProcess.h"

#include "platform/qt/Application.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Shell.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vantorel::test {

// Types any text, Chinese included, as key events that carry it (QTest::keyClicks is ASCII only).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// One client with its own application folder (a copy of the shipped database), or with the
// folder a client before it used.
class Client {
  public:
    explicit Client(const ServiceProcess& service, quint16 loginPort = 0,
                    const QString& appDir = {}) {
        const QString folder = appDir.isEmpty() ? dir.path() : appDir;
        const QString database = folder + QStringLiteral("/QsDate.db");
        if (!QFile::exists(database)) {
            QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"), database);
            QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        qt::Application::Options o;
        o.appDir = folder;
        o.service.loginHost = QStringLiteral("127.0.0.1");
        o.service.loginPort = loginPort ? loginPort : service.loginPort;
        o.service.webBase = service.webBase();
        o.process = &exit;
        app = std::make_unique<qt::Application>(o);
        app->start();
    }

    FormLogin& form() { return app->form(); }
    QWidget* widget(const char* name, int index = -1) {
        Control& c = form().ctl(QString::fromLatin1(name), index);
        return app->shell().view(form())->widgetFor(c);
    }
    QString text(const char* control) { return form().ctl(QString::fromLatin1(control)).text(); }
    QString status() { return text("Login_Txt"); }
    bool shows(const char* control) { return form().ctl(QString::fromLatin1(control)).visible; }

    void login(const QString& account, const QString& password) {
        typeText(widget("UserName_Txt"), account);
        typeText(widget("PassWord_Txt"), password);
        QTest::keyClick(widget("PassWord_Txt"), Qt::Key_Return);
    }
    // A whole code in the search box, its row selected, Enter: the query goes out.
    void query(const QString& code) {
        QWidget* box = widget("SearchForm_Text");
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        typeText(box, code);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
    }

    FakeProcess exit;
    QTemporaryDir dir;
    std::unique_ptr<qt::Application> app;
};

}  // namespace vantorel::test
