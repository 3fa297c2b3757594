#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace vantorel::qt {

// One running program per application folder: two would answer each other's logins away (the
// service takes an account back from the older session) and write the same settings file. The
// first start holds a lock in the folder and listens; a later one hands over to it and ends. A
// lock left by a program that was killed does not count.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Outcome {
        First,       // this process runs the program
        HandedOver,  // the running one was told to come back; this one ends
        Busy,        // a running one holds the folder but does not answer
        Alone,       // the folder cannot hold a lock: run without the guard
    };

    explicit SingleInstance(const QString& appDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the folder, or hands over to the program that holds it (waiting at most `waitMs` for
    // it to answer).
    Outcome claim(int waitMs = 5000);

    // Gives the folder up: the lock file and the socket go.
    void release();

    // Called in the first process when a later start handed over.
    std::function<void()> onHandOver;

  private:
    QString socketName() const;

    QString appDir_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace vantorel::qt
