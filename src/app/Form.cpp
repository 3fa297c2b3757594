/*
 * Keeps a window's controls in a map keyed by name or "name(index)", which owns them. Alongside it
 * is a creation-order list of raw pointers that gives the stacking order. Control serials and
 * window instance ids come from process-wide counters, so each is new for its process. Every add
 * or remove bumps the structure revision so the shell rebuilds its widgets.
 */
#include "app/Form.h"

#include "app/Bitmaps.h"

#include <cmath>
#include <stdexcept>

namespace vantorel {

namespace {
int nextSerial = 0;
int nextInstance = 0;
}  // namespace

Form::Form(QString name, const TextMetrics* metrics)
    : name_(std::move(name)), instanceId_(++nextInstance), metrics_(metrics) {}

RoundRegion roundRegionFor(double widthTwips, double heightTwips, int ellipseW, int ellipseH) {
    // Twips become whole pixels by half-even rounding, then grow by one. A width of 200.5 pixels
    // rounds to 200, giving a region right edge of 201.
    const int w = roundHalfEven(widthTwips / kTwipsPerPixel);
    const int h = roundHalfEven(heightTwips / kTwipsPerPixel);
    return {w + 1, h + 1, ellipseW, ellipseH};
}

void Form::setWidth(double w) {
    if (w == width_) return;
    width_ = w;
    resized();
}

void Form::setHeight(double h) {
    if (h == height_) return;
    height_ = h;
    resized();
}

Control* Form::find(const QString& name, int index) {
    // Builds the same key as Control::key, so a lookup by name and index hits what add stored.
    const QString k = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    auto it = byKey_.find(k);
    return it == byKey_.end() ? nullptr : it->second.get();
}

const Control* Form::find(const QString& name, int index) const {
    return const_cast<Form*>(this)->find(name, index);
}

Control& Form::ctl(const QString& name, int index) {
    if (Control* c = find(name, index)) return *c;
    // A name that is not a control of the window is a programming error, never input.
    throw std::logic_error(
        ("no control " + name + "(" + QString::number(index) + ")").toStdString());
}

Control& Form::add(const QString& name, Kind kind, Control* container, int index) {
    auto c = std::make_unique<Control>();
    c->name = name;
    c->index = index;
    c->kind = kind;
    c->container = container;
    c->serial = ++nextSerial;
    c->metrics = metrics_;
    Control* raw = c.get();
    byKey_[raw->key()] = std::move(c);
    order_.push_back(raw);
    ++structureRevision_;
    return *raw;
}

void Form::remove(Control& c) {
    std::erase(order_, &c);
    ++structureRevision_;
    byKey_.erase(c.key());  // last: this destroys the control
}

Timer& Form::timer(const QString& name) {
    // A linear search that returns the first timer with that name.
    for (auto& t : timers_)
        if (t->name() == name) return *t;
    throw std::logic_error(("no timer " + name).toStdString());
}

}  // namespace vantorel
