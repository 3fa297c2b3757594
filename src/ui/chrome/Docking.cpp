#include "ui/chrome/Docking.h"

#include "app/Form.h"
#include "ui/chrome/Skin.h"

namespace vantorel {

namespace {

const QString kLeft = QStringLiteral("左");
const QString kRight = QStringLiteral("右");
const QString kTop = QStringLiteral("上");
const QString kFree = QStringLiteral("中");
const QString kSlidOut = QStringLiteral("是");
const QString kOnScreen = QStringLiteral("否");

// Assigns only a different value, and says so.
template <typename T>
bool update(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

Docking::Docking(Form& window, const MainControls& ui, SharedState& shared, Timers timers,
                 CursorPort& cursor, ScreenPort& screen)
    : window_(window), ui_(ui), shared_(shared), timers_(timers), cursor_(cursor), screen_(screen) {
    cursor_.onMoved = [this] { wake(); };
}

// While the poll finds nothing to do it costs a wake-up of the process 100 times a second. When the
// cursor port reports every move, nothing the poll reads can change without a move or an event,
// and both wake it: it may rest meanwhile. The rest interval only bounds a missed wake.
void Docking::wake() {
    idleTicks_ = 0;
    timers_.Timer3.wake();
}

void Docking::placedByDesktop() {
    if (shared_.TempWindowPosition == kFree && shared_.TempWindowCtrl == kOnScreen) return;
    shared_.TempWindowPosition = kFree;
    shared_.TempWindowCtrl = kOnScreen;
    timers_.Timer1.setEnabled(false);
    timers_.Timer2.setEnabled(false);
    timers_.Timer3.setEnabled(true);
}

bool Docking::Timer3_Timer() {
    int px = 0, py = 0;
    cursor_.position(px, py);
    const double cx = px * double(kTwipsPerPixel), cy = py * double(kTwipsPerPixel);
    const double left = window_.left, top = window_.top;
    const bool inside =
        left <= cx && cx <= left + window_.width() && top <= cy && cy <= top + window_.height();
    QString& at = shared_.TempWindowPosition;
    bool changed = false;
    if (window_.visible) {
        if (at == kFree && left == 0 && inside) changed = update(at, kLeft);
        if (at == kFree && inside && left == screen_.info().widthTwips - window_.width())
            changed = update(at, kRight);
        if (at == kFree && top == 0 && inside) changed = update(at, kTop);
        const bool docked = at != kFree;
        if (inside && shared_.TempWindowCtrl == kSlidOut && docked) {
            shared_.TempWindowNum = 0;
            timers_.Timer2.setEnabled(true);
            timers_.Timer3.setEnabled(false);
            changed = true;
        } else if (!inside && shared_.TempWindowCtrl == kOnScreen && docked) {
            shared_.TempWindowNum = 0;
            timers_.Timer1.setEnabled(true);
            timers_.Timer3.setEnabled(false);
            changed = true;
        }
    }
    changed = hoverStep(cx, cy) || changed;
    if (changed) {
        idleTicks_ = 0;
    } else if (++idleTicks_ >= kIdleTicksBeforeRest && cursor_.reportsMoves()) {
        timers_.Timer3.rest(kRestIntervalMs);
    }
    return changed;
}

void Docking::slideTick(bool out) {
    Timer& self = out ? timers_.Timer1 : timers_.Timer2;
    const double sign = out ? 1 : -1;
    const QString& at = shared_.TempWindowPosition;
    if (at != kLeft && at != kRight && at != kTop) {
        // Undocked by the tray icon in the middle of a slide: stop here and let the poll go on,
        // rather than idling with docking switched off for good.
        self.setEnabled(false);
        timers_.Timer3.setEnabled(true);
        return;
    }
    if (shared_.TempWindowNum < 10) {
        if (at == kLeft) window_.left -= sign * shared_.MaxMeWidth / 10.0;
        if (at == kRight) window_.left += sign * shared_.MaxMeWidth / 10.0;
        if (at == kTop) window_.top -= sign * 855;
        ++shared_.TempWindowNum;
        return;
    }
    // The last tick leaves a 75-twip strip of the window on the screen.
    if (at == kLeft) window_.left += sign * 75;
    if (at == kRight) window_.left -= sign * 75;
    if (at == kTop) window_.top += sign * 75;
    self.setEnabled(false);
    shared_.TempWindowCtrl = out ? kSlidOut : kOnScreen;
    timers_.Timer3.setEnabled(true);
}

bool Docking::hoverStep(double cx, double cy) {
    auto over = [&](const Control& c) {
        const double l = window_.left + c.left + 45, t = window_.top + c.top;
        return l <= cx && cx <= l + c.width && t <= cy && cy <= t + c.height;
    };
    const auto& login = ui_.login;
    bool changed = false;
    for (Control* c : {login.UserName_border, login.PassWord_border})
        changed |= update(c->backColor, over(*c) ? kWhite : kSkin);
    for (Control* c : {login.Jion_Label, login.RePass_Label})
        changed |= update(c->foreColor, over(*c) ? kYellow : kWhite);
    changed |= update(login.Web_Label->foreColor, over(*login.Web_Label) ? kOrange : kYellow);
    struct Picture {
        Control* c;
        int over, normal;
    };
    const Picture pictures[] = {{login.Login_Bot, 122, 121},
                                {ui_.skin.Bot_Min, 109, 108},
                                {ui_.skin.Bot_Close, 111, 110},
                                {ui_.loading.LoginClose_Bot, 126, 125},
                                {ui_.loading.SearchClose_Bot, 138, 137}};
    for (const Picture& p : pictures) {
        // Assigning the same bitmap again would reload it: only a change is assigned.
        const int want = over(*p.c) ? p.over : p.normal;
        if (p.c->picture() == want) continue;
        p.c->setPicture(want);
        changed = true;
    }
    return changed;
}

}  // namespace vantorel
