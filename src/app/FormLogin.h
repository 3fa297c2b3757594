#pragma once

#include "app/Form.h"
#include "app/MainControls.h"
#include "app/SharedState.h"
#include "app/TrayMenu.h"
#include "link/LoginLink.h"
#include "platform/Ports.h"
#include "query/StockQuery.h"
#include "stocks/SearchBox.h"
#include "stocks/StockTable.h"
#include "ui/chrome/Docking.h"
#include "ui/chrome/Dragging.h"
#include "ui/chrome/Layout.h"
#include "ui/chrome/Placement.h"
#include "ui/message/MessageWindow.h"
#include "ui/pages/PageSwitcher.h"
#include "ui/pages/WebLinks.h"

#include <memory>
#include <vector>

namespace vantorel {

class FormMessage;

// The main window, and with it the application: it creates the controls and the timers, holds
// the shared state, starts up and shuts down, and hands each event to the subsystem that owns
// it. The behaviour lives in the subsystems.
class FormLogin : public Form {
  public:
    explicit FormLogin(Platform& platform);
    ~FormLogin() override;

    SharedState shared;

    // ---- start-up and shutdown ---------------------------------------------------------------
    void Form_Load();
    // Removes the tray icon and ends the process, without saving the position.
    void ExitSoft();
    qint16 GetTaskbarHeight() const;
    QString configPath() const;

    // ---- the design's public methods, kept where callers look for them -------------------------
    void ShowPage(const QString& page) { pages_.ShowPage(page); }
    void ReGpTj() { table_.ReGpTj(); }
    void SearchGpInfo(const QString& code) { query_.SearchGpInfo(code); }
    void WindowOpenUrl(const QString& key) { links_.WindowOpenUrl(key); }
    void ShowMessageWindow(const QString& title, const QString& msgId) {
        messages_.ShowMessageWindow(title, msgId);
    }

    // ---- events from adapters ----------------------------------------------------------------
    void Link_DataArrival(const QByteArray& datagram, bool fromServer) {
        link_.Link_DataArrival(datagram, fromServer);
    }
    void IconLogo_MouseMove(int button) { tray_.IconLogo_MouseMove(button); }

    // ---- events from the shell ---------------------------------------------------------------
    void click(Control& c) override;
    void dblClick(Control& c) override;
    void mouseDown(Control& c, int button, int shift, double x, double y) override;
    void mouseMove(Control& c, int button, int shift, double x, double y) override;
    void mouseUp(Control& c, int button, int shift, double x, double y) override;
    bool keyPress(Control& c, QChar ch) override;
    void keyDown(Control& c, int keyCode) override;
    void mouseWheel(int delta) override;
    void gotFocus(Control& c) override;
    void lostFocus(Control& c) override;
    void userEdited(Control& c, const QString& text) override;
    // Anything may have moved under a resting docking poll.
    void eventsDone() override { docking_.wake(); }
    bool wheelOver(Control& over, int delta, bool scrollsItself) override;
    void placedByDesktop(double newLeft, double newTop) override;

    // The windows that exist now, for the shell.
    std::vector<Form*> forms();
    FormMessage* messageWindow() const { return messages_.form(); }

    const MainControls& ui() const { return ui_; }
    PageSwitcher& pages() { return pages_; }
    LoginLink& link() { return link_; }
    StockTable& table() { return table_; }
    SearchBox& searchBox() { return searchBox_; }
    StockQuery& query() { return query_; }
    Docking& docking() { return docking_; }
    TrayMenu& tray() { return tray_; }

  protected:
    void resized() override { layout_.Form_Resize(); }

  private:
    struct Timers {
        Timer& Timer3;
        Timer& Timer1;
        Timer& Timer2;
        Timer& PlayFlash;
        Timer& Timer_Monitor;
        Timer& SearchGpInfoMonitor;
    };
    Timers createTimers();
    void Bot_Close_Click();
    void Bot_Min_Click();
    bool isTitleImage(const Control& c) const;

    Platform& platform_;
    const MainControls ui_;
    const Timers timers_;
    std::unique_ptr<WebView> adView_, questionView_, queryView_;
    Layout layout_;
    Placement placement_;
    PageSwitcher pages_;
    WebLinks links_;
    MessageWindow messages_;
    LoginLink link_;
    StockTable table_;
    StockQuery query_;
    SearchBox searchBox_;
    Docking docking_;
    Dragging dragging_;
    TrayMenu tray_;
};

// The decimal text of a position as the settings file stores it (single precision).
QString twipsText(double v);

}  // namespace vantorel
