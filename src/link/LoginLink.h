#pragma once

#include "app/MainControls.h"
#include "app/SharedState.h"
#include "app/Timer.h"
#include "platform/Ports.h"

namespace vantorel {

class PageSwitcher;
class MessageWindow;

// The link to the login server and the login panel that feeds it: the login request and its
// digest, the answers, probes and pushes that arrive, the login time-out, what the boxes accept,
// and the saved login.
class LoginLink {
  public:
    struct Timers {
        Timer& PlayFlash;
        Timer& Timer_Monitor;
    };

    LoginLink(const MainControls& ui, SharedState& shared, Timers timers, DatagramLink& link,
              LocalDatabase& database, PageSwitcher& pages, MessageWindow& messages,
              ServiceAddress service);

    // Points the link at the login server; nothing is sent or bound yet.
    void configure();
    // Fills the panel from [System] when the user asked to save the password.
    void restoreSavedLogin();

    void Login_Bot_Click();
    // One datagram; only the login server's are heard.
    void Link_DataArrival(const QByteArray& datagram, bool fromServer);
    void Timer_Monitor_Timer();

    // A key that types a character into the account or password box. True: swallowed.
    bool keyPress(Control& box, QChar ch);
    // The user changed a box's text: a key, a paste, a cut, an undo, a drop, an input method.
    void userEdited(Control& box, const QString& text);

  private:
    // What the request carries and [System] keeps: the restored digest, or the typed password's.
    QString passwordDigest() const;
    void saveLogin();
    bool refused(const Control& box, QChar ch) const;
    // The user's edit that gave `box` a new text: from now on the password box holds typing.
    void typed(Control& box, const QString& text);

    const MainControls& ui_;
    SharedState& shared_;
    Timers timers_;
    DatagramLink& link_;
    LocalDatabase& database_;
    PageSwitcher& pages_;
    MessageWindow& messages_;
    ServiceAddress service_;
};

}  // namespace vantorel
