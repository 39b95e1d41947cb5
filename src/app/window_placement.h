#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QRect>
#include <QString>

class QQuickWindow;

// The window's size, position and maximised state, kept across restarts in the preferences store under
// keys of their own ("window/x", "window/y", "window/width", "window/height", "window/maximized").
namespace WindowPlacement {

inline const QString xKey = QStringLiteral("window/x");
inline const QString yKey = QStringLiteral("window/y");
inline const QString widthKey = QStringLiteral("window/width");
inline const QString heightKey = QStringLiteral("window/height");
inline const QString maximizedKey = QStringLiteral("window/maximized");

// Where a window last seen at `stored` goes, given the available areas of the screens now attached (the
// first is the primary screen): on the screen it overlaps most, shrunk to fit and moved fully onto it;
// when it shows too little of itself on every screen (the monitor it stood on is gone), centred on the
// primary screen. `minimum` is the window's own minimum size.
QRect fit(const QRect &stored, const QList<QRect> &screens, QSize minimum = {});

// Reads the stored placement and applies it to the (still hidden) window; a window without a stored
// placement keeps the size it was made with. Whether it is to be shown maximised comes back.
QCoro::Task<bool> restore(QQuickWindow *window);

// Shows the window as restore() found it.
void show(QQuickWindow *window, bool maximized);

// Follows the window's normal (not maximised) geometry and its maximised state from now on and writes
// them to the preferences store when the application quits.
void keep(QQuickWindow *window);

// Writes the window's placement now: its normal geometry and whether it is maximised.
QCoro::Task<> store(const QRect &normal, bool maximized);

} // namespace WindowPlacement
