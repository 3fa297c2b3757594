#pragma once

#include "app/Control.h"
#include "app/Input.h"
#include "app/Timer.h"
#include "app/Twips.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vantorel {

// The clip region of a window: CreateRoundRectRgn(0, 0, right, bottom, ellipseW, ellipseH).
struct RoundRegion {
    int right = 0, bottom = 0, ellipseWidth = 0, ellipseHeight = 0;
    friend bool operator==(const RoundRegion&, const RoundRegion&) = default;
};

// A top-level window as a model: its controls by name, its geometry in twips and its timers.
// The shell mirrors it; every decision lives in subclasses of this.
class Form {
  public:
    // `metrics` measures the labels that grow to their text; nullptr: they keep their widths.
    explicit Form(QString name, const TextMetrics* metrics = nullptr);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }
    // Unique for the process: a window destroyed and created again gets a new one.
    int instanceId() const { return instanceId_; }

    double left = 0, top = 0;
    bool visible = false;
    // A hidden window stays in the task bar as an icon instead of disappearing.
    bool minimised = false;
    bool topmost = false;
    RoundRegion region;
    double width() const { return width_; }
    double height() const { return height_; }
    // A change of size runs the layout pass before the setter returns.
    void setWidth(double w);
    void setHeight(double h);

    // By design name, for the shell and the tests; the behaviour holds typed references instead.
    // An unknown name is a programming error and throws.
    Control& ctl(const QString& name, int index = -1);
    Control* find(const QString& name, int index = -1);
    const Control* find(const QString& name, int index = -1) const;
    // Controls in creation order, which is also their stacking order (first is lowest).
    const std::vector<Control*>& controls() const { return order_; }
    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
    Timer& timer(const QString& name);

    // Events from the shell. X and Y are twips inside the control; the defaults ignore them.
    virtual void click(Control&) {}
    virtual void dblClick(Control&) {}
    virtual void mouseDown(Control&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void mouseMove(Control&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void mouseUp(Control&, int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    // A key that produces a character. Returns true when the character is swallowed.
    virtual bool keyPress(Control&, QChar /*ch*/) { return false; }
    // A key going down; key codes as in app/Input.h.
    virtual void keyDown(Control&, int /*keyCode*/) {}
    // One notch of the mouse wheel anywhere over the window; delta as the platform reports it.
    virtual void mouseWheel(int /*delta*/) {}
    // A notch of the wheel over a control; `scrollsItself` when the control could scroll its own
    // content that way. True when the window took it; false leaves it to the control.
    virtual bool wheelOver(Control&, int delta, bool /*scrollsItself*/) {
        mouseWheel(delta);
        return true;
    }
    virtual void gotFocus(Control&) {}
    virtual void lostFocus(Control&) {}
    // The user changed a text box or tick box: store the value; the control raises its event.
    virtual void userEdited(Control& c, const QString& text) { c.setText(text); }
    virtual void userToggled(Control& c, int value) { c.setValue(value); }

    // The shell calls this after every event it delivered to the models (input, timers, the
    // network, the desktop), before it brings the windows up to date.
    virtual void eventsDone() {}

    // What the desktop did to the window behind the program's back (the window manager, the user
    // through it): the model follows, so it never believes a place the window does not have.
    virtual void placedByDesktop(double newLeft, double newTop) {
        left = newLeft;
        top = newTop;
    }
    virtual void resizedByDesktop(double newWidth, double newHeight) {
        setWidth(newWidth);
        setHeight(newHeight);
    }
    virtual void minimisedByDesktop(bool iconified) {
        visible = !iconified;
        minimised = iconified;
    }

    // Asks the shell to raise the window and give it the keyboard.
    quint64 activationRequest = 0;
    void requestActivation() { ++activationRequest; }

    // Which control should own the keyboard focus; the shell moves it when this changes.
    Control* focusRequest = nullptr;
    quint64 focusRequestSerial = 0;
    void requestFocus(Control& c) {
        focusRequest = &c;
        ++focusRequestSerial;
    }

    // Bumped when controls are created or destroyed so the shell rebuilds its widget list.
    quint64 structureRevision() const { return structureRevision_; }

    // Controls come and go at run time only as rows of a table; the window creates the rest once.
    Control& add(const QString& name, Kind kind, Control* container = nullptr, int index = -1);
    void remove(Control& c);

  protected:
    template <typename Tick>
    Timer& addTimer(const QString& name, int intervalMs, bool enabled, Tick tick) {
        timers_.push_back(std::make_unique<Timer>(name, intervalMs, enabled, std::move(tick)));
        return *timers_.back();
    }
    virtual void resized() {}

  private:
    QString name_;
    int instanceId_;
    const TextMetrics* metrics_;
    double width_ = 0, height_ = 0;
    std::map<QString, std::unique_ptr<Control>> byKey_;
    std::vector<Control*> order_;
    std::vector<std::unique_ptr<Timer>> timers_;
    quint64 structureRevision_ = 0;
};

// ApplyRoundRegion: the window's clip region for its current size, in whole pixels.
RoundRegion roundRegionFor(double widthTwips, double heightTwips, int ellipseW, int ellipseH);

}  // namespace vantorel
