#pragma once

#include <QObject>
#include <QQmlEngine>

// How far a screen got reading what it shows, in one vocabulary for every screen and its view: a screen
// exposes it as its loadState property, and a view compares it with Loading.Pending, Loading.Failed and
// Loading.Loaded.
namespace Loading {
Q_NAMESPACE
QML_ELEMENT

enum State {
    Pending, // a read is under way (or not yet begun)
    Failed, // the last read failed; what it would have shown is not shown
    Loaded, // what the last read found is shown (it may be nothing)
};
Q_ENUM_NS(State)

} // namespace Loading
