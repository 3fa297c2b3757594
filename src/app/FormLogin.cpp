#include "app/FormLogin.h"

#include "app/IniFile.h"
#include "ui/message/FormMessage.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// Runs one start-up step: a step the outside world fails is skipped and the next one runs.
template <typename F>
void attempt(F&& f) {
    try {
        f();
    } catch (const PortFailure&) {
    }
}

// A restored position must be a plain number that a window can stand at; anything else counts
// as "not a number" (the settings file may have been edited by hand). A file written where the
// decimal separator is a comma holds "1207,5": a lone comma without a point is that separator.
// A comma beside a point, or more than one, could be a thousands separator and is refused.
bool parsePosition(const QString& text, double& out) {
    QString number = text;
    if (number.count(u',') == 1 && !number.contains(u'.')) number.replace(u',', u'.');
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e7) return false;
    out = v;
    return true;
}

}  // namespace

QString twipsText(double v) {
    return QString::number(static_cast<float>(v), 'g', 7);
}

FormLogin::FormLogin(Platform& platform)
    : Form(QStringLiteral("FormLogin"), &platform.metrics),
      platform_(platform),
      ui_(MainControls::create(*this)),
      timers_(createTimers()),
      adView_(platform.webViews.create(QStringLiteral("WebAD"))),
      questionView_(platform.webViews.create(QStringLiteral("WebQuestion"))),
      queryView_(platform.webViews.create(QStringLiteral("WebBrowser1"))),
      layout_(*this, ui_, shared),
      placement_(*this, shared, platform.screen),
      pages_(*this, ui_, shared,
             {timers_.PlayFlash, timers_.Timer_Monitor, timers_.SearchGpInfoMonitor}, *adView_,
             *questionView_, platform.service.webBase),
      links_(platform.opener, platform.service.webBase),
      messages_(platform.webViews, platform.screen, platform.service.webBase),
      link_(ui_, shared, {timers_.PlayFlash, timers_.Timer_Monitor}, platform.link,
            platform.database, pages_, messages_, platform.service),
      table_(*this, ui_.search, shared, platform.database),
      query_(ui_, timers_.SearchGpInfoMonitor, *queryView_, platform.random, pages_,
             platform.service.webBase),
      searchBox_(*ui_.search.SearchForm_Text, shared, table_, platform.database, query_),
      docking_(*this, ui_, shared, {timers_.Timer3, timers_.Timer1, timers_.Timer2},
               platform.cursor, platform.screen),
      dragging_(*this, shared, timers_.Timer3, platform.screen),
      tray_(*this, shared, *ui_.Text1, platform.tray, platform.screen, links_,
            [this] { ExitSoft(); }) {
    ui_.WebAD->web = adView_.get();
    ui_.WebQuestion->web = questionView_.get();
    ui_.WebBrowser1->web = queryView_.get();
    platform.screen.onChanged = [this] { placement_.screensChanged(); };
}

FormLogin::~FormLogin() = default;

FormLogin::Timers FormLogin::createTimers() {
    // Ties between due timers fire in this order.
    return {
        addTimer(QStringLiteral("Timer3"), 10, true, [this] { return docking_.Timer3_Timer(); }),
        addTimer(QStringLiteral("Timer1"), 10, false, [this] { docking_.Timer1_Timer(); }),
        addTimer(QStringLiteral("Timer2"), 10, false, [this] { docking_.Timer2_Timer(); }),
        addTimer(QStringLiteral("PlayFlash"), 60, false, [this] { pages_.PlayFlash_Timer(); }),
        addTimer(QStringLiteral("Timer_Monitor"), 5000, false,
                 [this] { link_.Timer_Monitor_Timer(); }),
        addTimer(QStringLiteral("SearchGpInfoMonitor"), 100, true,
                 [this] { return query_.SearchGpInfoMonitor_Timer(); })};
}

QString FormLogin::configPath() const {
    return platform_.appDir + QStringLiteral("/config.ini");
}

qint16 FormLogin::GetTaskbarHeight() const {
    return vantorel::GetTaskbarHeight(platform_.screen.info());
}

void FormLogin::Form_Load() {
    attempt([&] { link_.configure(); });
    // No class-wide drop shadow exists on X11 or Wayland; compositors shade windows themselves.
    attempt([&] {
        setHeight(8550);
        setWidth(3600);
        shared.MaxMeWidth = 3600;
    });
    attempt([&] {
        // The position a window without a usable saved one stands at.
        top = 450;
        left = platform_.screen.info().widthTwips - width() - 450;
        const QString savedTop = ReadIniValue("WindowMove", "MainTop", configPath());
        double v = 0;
        if (savedTop.isEmpty() || !parsePosition(savedTop, v)) return;
        top = v;
        if (parsePosition(ReadIniValue("WindowMove", "MainLeft", configPath()), v)) left = v;
    });
    // A position saved on a screen that is gone would leave a window nobody can reach.
    attempt([&] { placement_.ensureReachable(); });
    attempt([&] { topmost = true; });
    attempt([&] {
        shared.TempWindowPosition = QStringLiteral("中");
        shared.TempWindowCtrl = QStringLiteral("否");
        shared.TempPlayNum = 0;
        shared.TempPlayFx = QStringLiteral("右");
    });
    attempt([&] { Layout::ApplyRoundRegion(*this, 9, 9); });
    // The wheel reaches the table through the shell's wheel events: nothing to hook here.
    attempt([&] { tray_.add(); });
    // The task-bar entry stays: hiding it would leave no way back to a hidden window on desktops
    // without a tray.
    bool databaseOpen = false;
    attempt([&] { databaseOpen = platform_.database.open(platform_.appDir); });
    attempt([&] {
        shared.TempAutoLogin = QStringLiteral("No");
        if (databaseOpen) link_.restoreSavedLogin();
    });
    attempt([&] { adView_->navigate(platform_.service.webBase + QStringLiteral("/ad.asp")); });
    attempt([&] {
        if (databaseOpen) table_.ReGpTj();
    });
}

void FormLogin::ExitSoft() {
    attempt([&] { platform_.tray.remove(); });
    platform_.process.exitNow();
}

void FormLogin::Bot_Close_Click() {
    attempt([&] { platform_.tray.remove(); });
    WriteIniValue("WindowMove", "MainTop", twipsText(top), configPath());
    WriteIniValue("WindowMove", "MainLeft", twipsText(left), configPath());
    WriteIniValue("WindowMove", "MainVisible", shared.TempWindowPosition, configPath());
    platform_.process.exitNow();
}

// Hidden, with the tray icon as the way back; without a tray, minimised to the task bar, which
// is then the way back.
void FormLogin::Bot_Min_Click() {
    visible = false;
    minimised = !platform_.tray.present();
}

void FormLogin::placedByDesktop(double newLeft, double newTop) {
    Form::placedByDesktop(newLeft, newTop);
    docking_.placedByDesktop();
}

// The advice box scrolls its own text when it has more than it shows; everywhere else a notch of
// the wheel steps the stock table.
bool FormLogin::wheelOver(Control& over, int delta, bool scrollsItself) {
    if (&over == ui_.result.SearchGp_Info && scrollsItself) return false;
    mouseWheel(delta);
    return true;
}

std::vector<Form*> FormLogin::forms() {
    std::vector<Form*> all{this};
    if (FormMessage* m = messages_.form()) all.push_back(m);
    return all;
}

// ---- which subsystem an event belongs to ----------------------------------------------------

bool FormLogin::isTitleImage(const Control& c) const {
    const auto& s = ui_.skin;
    return &c == s.FormTop_Left || &c == s.FormTop_Cennet || &c == s.FormTop_Right;
}

void FormLogin::click(Control& c) {
    const auto& s = ui_.search;
    const auto& l = ui_.login;
    const auto& loading = ui_.loading;
    if (&c == ui_.skin.Bot_Close) {
        Bot_Close_Click();
    } else if (&c == ui_.skin.Bot_Min) {
        Bot_Min_Click();
    } else if (c.index >= 0 && &c == s.ToolsTree_Bot[size_t(std::min(c.index, 4))]) {
        pages_.ToolsTree_Bot_Click(c.index);
    } else if (&c == loading.SearchClose_Bot || &c == ui_.result.Bot_CloseSearchMain) {
        pages_.ShowPage(QStringLiteral("SearchMainPage"));
    } else if (&c == loading.LoginClose_Bot) {
        pages_.LoginClose_Bot_Click();
    } else if (&c == l.Login_Bot) {
        link_.Login_Bot_Click();
    } else if (&c == l.Jion_Label) {
        links_.WindowOpenUrl(QStringLiteral("RegUser"));
    } else if (&c == l.RePass_Label) {
        links_.WindowOpenUrl(QStringLiteral("RePass"));
    } else if (&c == l.Web_Label) {
        links_.WindowOpenUrl(QStringLiteral("Web"));
    } else if (const int row = table_.rowOf(c)) {
        table_.SelectGpRow(row);
    } else if (&c == s.SearchDapan_shanghai || &c == s.SearchDapan_shenzhen) {
        query_.SearchDapan_Click(&c == s.SearchDapan_shanghai);
    } else if (&c == loading.Login_Txt) {
        links_.Login_Txt_Click(c.text());
    }
}

void FormLogin::dblClick(Control& c) {
    if (const int row = table_.rowOf(c)) query_.SearchGpInfo(table_.code(row));
}

void FormLogin::mouseDown(Control& c, int button, int, double x, double y) {
    if (isTitleImage(c)) dragging_.mouseDown(button, x, y);
}

void FormLogin::mouseUp(Control& c, int, int, double, double) {
    if (isTitleImage(c)) dragging_.mouseUp();
}

void FormLogin::mouseMove(Control& c, int button, int, double x, double y) {
    if (isTitleImage(c)) dragging_.mouseMove(button, x, y);
    // Only the row band hovers; the code and name drawn over it do not.
    if (table_.isBand(c)) table_.HoverGpRow(c.index);
}

bool FormLogin::keyPress(Control& c, QChar ch) {
    if (&c == ui_.search.SearchForm_Text) return searchBox_.keyPress(ch);
    if (&c == ui_.login.UserName_Txt || &c == ui_.login.PassWord_Txt) return link_.keyPress(c, ch);
    return false;
}

void FormLogin::keyDown(Control& c, int keyCode) {
    if (&c == ui_.search.SearchForm_Text) searchBox_.keyDown(keyCode);
}

void FormLogin::mouseWheel(int delta) {
    table_.wheel(delta);
}

void FormLogin::gotFocus(Control& c) {
    if (&c == ui_.search.SearchForm_Text) searchBox_.gotFocus();
}

void FormLogin::lostFocus(Control& c) {
    if (&c == ui_.search.SearchForm_Text) searchBox_.lostFocus();
}

void FormLogin::userEdited(Control& c, const QString& text) {
    if (&c == ui_.login.UserName_Txt || &c == ui_.login.PassWord_Txt)
        link_.userEdited(c, text);
    else
        Form::userEdited(c, text);
}

}  // namespace vantorel
