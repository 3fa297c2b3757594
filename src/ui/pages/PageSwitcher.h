#pragma once

#include "app/MainControls.h"
#include "app/SharedState.h"
#include "app/Timer.h"
#include "platform/Ports.h"

namespace vantorel {

class Form;

// The main window's pages: which controls are visible together, the tool bar that marks the
// page on screen, and the loading animation of the two loading pages.
class PageSwitcher {
  public:
    struct Timers {
        Timer& PlayFlash;
        Timer& Timer_Monitor;
        Timer& SearchGpInfoMonitor;
    };

    PageSwitcher(Form& window, const MainControls& ui, SharedState& shared, Timers timers,
                 WebView& ad, WebView& question, QString webBase);

    // Hides every page, then shows `page` ("LoginPage", "LoadingPage", "LoadingSearchPage",
    // "SearchMainPage", "SearchResultPage", "QuestionPage", "ComputerPage") and starts the timers
    // it needs. An unknown name leaves only the window's frame.
    void ShowPage(const QString& page);
    // One step of the bright cell running along the loading row, with its fading tail.
    void PlayFlash_Timer();

    void ToolsTree_Bot_Click(int index);
    // The loading page's cancel button: back to the login page, logged out.
    void LoginClose_Bot_Click();

  private:
    void setVisible(std::initializer_list<Control*> controls, bool visible);
    void setLoginPageVisible(bool visible);
    void startLoading(Control* cancel, const QString& caption);

    Form& window_;
    const MainControls& ui_;
    SharedState& shared_;
    Timers timers_;
    WebView& ad_;
    WebView& question_;
    QString webBase_;
};

}  // namespace vantorel
