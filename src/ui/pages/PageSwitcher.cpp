/*
 * Switches the main window between pages by visibility. ShowPage first hides every page's
 * controls, stops the animation and Timer_Monitor, narrows the window to 3600, resets the tool
 * pictures and reloads the banner. It then shows the named page's controls and marks its tool
 * button. The loading animation keeps its counter and direction in SharedState, so startLoading
 * can restart it from scratch.
 */
#include "ui/pages/PageSwitcher.h"

#include "app/Form.h"

namespace vantorel {

namespace {

// These are the values of TempPlayFx, the direction the bright cell runs. PlayFlash_Timer compares
// against kRight and swaps the two at the end of each sweep.
const QString kRight = QStringLiteral("右");
const QString kLeft = QStringLiteral("左");

// The tool bar's pictures, by button: normal and selected.
constexpr int kToolNormal[] = {0, 127, 131, 142, 144};
constexpr int kToolSelected[] = {0, 128, 132, 143, 145};
// As in the picture tables, index 0 is unused, so tool button numbers 1 to 4 index all three
// tables directly.
const char* const kToolPages[] = {nullptr, "SearchMainPage", "SearchResultPage", "QuestionPage",
                                  "ComputerPage"};

// The loading row's bitmaps: dark, then the tail from faint to bright, and the head.
constexpr int kCellDark = 1000;
// The tail uses kCellHead - 1 down to kCellHead - 3, brightest next to the head.
constexpr int kCellHead = 1004;

}  // namespace

PageSwitcher::PageSwitcher(Form& window, const MainControls& ui, SharedState& shared, Timers timers,
                           WebView& ad, WebView& question, QString webBase)
    : window_(window),
      ui_(ui),
      shared_(shared),
      timers_(timers),
      ad_(ad),
      question_(question),
      webBase_(std::move(webBase)) {}

void PageSwitcher::setVisible(std::initializer_list<Control*> controls, bool visible) {
    for (Control* c : controls) c->visible = visible;
}

void PageSwitcher::setLoginPageVisible(bool visible) {
    const auto& l = ui_.login;
    setVisible(
        {l.UserName_Label, l.UserName_border, l.PassWord_Label, l.PassWord_border, l.Login_Bot,
         l.Jion_Label, l.RePass_Label, l.Web_Label, l.Logo, l.Chk_AutoLogin, l.LebAutoLogin},
        visible);
}

// Restarts the animation at tick 0 running forward, whatever state a previous run left in
// SharedState.
void PageSwitcher::startLoading(Control* cancel, const QString& caption) {
    const auto& l = ui_.loading;
    for (int i = 1; i <= 8; ++i) l.Pic_Load[size_t(i)]->visible = true;
    setVisible({l.Login_Txt, cancel}, true);
    shared_.TempPlayNum = 0;
    shared_.TempPlayFx = kRight;
    timers_.PlayFlash.setEnabled(true);
    l.Login_Txt->setText(caption);
}

void PageSwitcher::ShowPage(const QString& page) {
    const auto& loading = ui_.loading;
    const auto& search = ui_.search;
    setLoginPageVisible(false);
    for (int i = 1; i <= 8; ++i) loading.Pic_Load[size_t(i)]->visible = false;
    setVisible({loading.Login_Txt, loading.LoginClose_Bot}, false);
    // Stopping these here keeps a previous loading page's animation and Timer_Monitor from running
    // under the new page.
    timers_.PlayFlash.setEnabled(false);
    loading.LoadingLogo->visible = false;
    timers_.Timer_Monitor.setEnabled(false);
    setVisible({search.Main_Logo, search.Info_UserName, search.ToolsTree, search.Frame_Search,
                ui_.WebAD, loading.SearchClose_Bot, ui_.result.Frame_results, ui_.WebQuestion},
               false);
    window_.setWidth(3600);
    for (int i = 1; i <= 4; ++i) search.ToolsTree_Bot[size_t(i)]->setPicture(kToolNormal[i]);
    // The banner is reloaded on every switch, whichever page follows, including an unknown name.
    ad_.navigate(webBase_ + QStringLiteral("/ad.asp"));

    auto select = [&](int tool) {
        search.ToolsTree_Bot[size_t(tool)]->setPicture(kToolSelected[tool]);
    };
    if (page == u"LoadingPage") {
        startLoading(loading.LoginClose_Bot, QStringLiteral("正在获取登录信息"));
        timers_.Timer_Monitor.setEnabled(true);
        loading.LoadingLogo->visible = true;
    } else if (page == u"LoadingSearchPage") {
        startLoading(loading.SearchClose_Bot, QStringLiteral("正在获取查询数据"));
        loading.LoadingLogo->visible = true;
        timers_.SearchGpInfoMonitor.setEnabled(true);
    } else if (page == u"LoginPage") {
        setLoginPageVisible(true);
    } else if (page == u"SearchMainPage") {
        setVisible({search.Main_Logo, search.Info_UserName, search.ToolsTree, search.Frame_Search,
                    ui_.WebAD},
                   true);
        select(1);
    } else if (page == u"SearchResultPage") {
        setVisible({ui_.result.Frame_results, search.ToolsTree, search.Main_Logo,
                    search.Info_UserName, ui_.WebAD},
                   true);
        select(2);
    } else if (page == u"QuestionPage" || page == u"ComputerPage") {
        setVisible({search.Main_Logo, search.Info_UserName, search.ToolsTree, ui_.WebQuestion},
                   true);
        window_.setWidth(6750);
        // Where the search frame is: the layout pass has just placed it for the wide window.
        Control& web = *ui_.WebQuestion;
        const Control& frame = *search.Frame_Search;
        // For a width of 6750 this gives 6195. The page takes the search frame's top, left and
        // height.
        web.width = window_.width() - 555;
        web.height = frame.height;
        web.top = frame.top;
        web.left = frame.left;
        const bool question = page == u"QuestionPage";
        question_.navigate(webBase_ + (question ? QStringLiteral("/Question.asp")
                                                : QStringLiteral("/Computer.asp")));
        select(question ? 3 : 4);
        ui_.WebAD->visible = true;
    }
}

// Each tick advances TempPlayNum and darkens all eight cells. Ticks 1 to 8 put the head on cell n
// going forward, or on 9 - n going back, with up to three tail cells behind it. Ticks 9 to 11 let
// the tail run out. Going forward, tick 2 gives head 2 and cell 1 at kCellHead - 1; tick 9 leaves
// cells 8, 7, 6 lit; tick 11 leaves only cell 8.
void PageSwitcher::PlayFlash_Timer() {
    const bool forward = shared_.TempPlayFx == kRight;
    const int n = ++shared_.TempPlayNum;
    auto cell = [&](int i) { return ui_.loading.Pic_Load[size_t(i)]; };
    for (int c = 1; c <= 8; ++c) cell(c)->setPicture(kCellDark);
    if (n <= 8) {
        const int head = forward ? n : 9 - n;
        cell(head)->setPicture(kCellHead);
        // The check i < n keeps the tail inside the row while the head is still within three cells
        // of where it entered.
        for (int i = 1; i <= 3 && i < n; ++i)
            cell(forward ? head - i : head + i)->setPicture(kCellHead - i);
    } else {
        // The head has left the row: the tail runs out at the end it left by.
        for (int i = 1; i <= 12 - n; ++i) cell(forward ? 9 - i : i)->setPicture(kCellHead - i);
    }
    // Tick 12 shows an empty row. The counter restarts, so the next tick is tick 1 of the sweep
    // the other way, 12 ticks per sweep.
    if (n == 12) {
        shared_.TempPlayFx = forward ? kLeft : kRight;
        shared_.TempPlayNum = 0;
    }
}

void PageSwitcher::ToolsTree_Bot_Click(int index) {
    // Indexes outside 1 to 4 do nothing, so the null entry at 0 is never read.
    if (index >= 1 && index <= 4) ShowPage(QString::fromLatin1(kToolPages[index]));
}

void PageSwitcher::LoginClose_Bot_Click() {
    // ShowPage narrows the window to 3600; the height is set after it, back to the login page's
    // 8550.
    ShowPage(QStringLiteral("LoginPage"));
    shared_.TempLoginOk = false;
    window_.setHeight(8550);
}

}  // namespace vantorel
