#include "app/form_pos.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "velmora/ini_files.h"

namespace quorrin {

namespace {

velmora::TRect RectOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

velmora::TWindowState StateOf(const QWidget& window) {
  if (window.isMaximized()) return velmora::TWindowState::Maximized;
  if (window.isMinimized()) return velmora::TWindowState::Minimized;
  return velmora::TWindowState::Normal;
}

QString NameFor(QWidget& window, const QString& name) {
  if (!name.isEmpty()) return name;
  if (window.objectName().isEmpty()) {
    QString className = QString::fromLatin1(window.metaObject()->className());
    className = className.mid(className.lastIndexOf(u':') + 1).mid(1);
    window.setObjectName(className);
  }
  return window.objectName();
}

velmora::TIniFile& StoreOr(velmora::TIniFile* store) {
  return store ? *store : velmora::INI();
}

std::string ValueName(const QString& name) {
  return (name + QStringLiteral("Pos")).toStdString();
}

// A window's normal rectangle: while it is maximized or minimized, the one it returns to.
QRect NormalRect(const QWidget& window) {
  return window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
}

}  // namespace

velmora::TMonitors CurrentMonitors() {
  velmora::TMonitors monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens())
    monitors.push_back({RectOf(screen->geometry()),
                        static_cast<int>(std::lround(screen->logicalDotsPerInch())),
                        screen == primary});
  return monitors;
}

std::string WindowPosStr(const QWidget& window) {
  return velmora::WindowPosStr(RectOf(NormalRect(window)), StateOf(window), CurrentMonitors());
}

void LoadWindowPos(QWidget& window, velmora::TIniFile* store, const QString& name) {
  const QString valueName = NameFor(window, name);
  const velmora::TMonitors monitors = CurrentMonitors();
  const std::string stored =
      StoreOr(store).ReadString(velmora::ScreenConfigSection(monitors), ValueName(valueName), "");

  velmora::TWindowFacts facts;
  facts.Bounds = RectOf(window.geometry());
  // A window whose size is fixed by its constraints cannot be resized by the user either.
  facts.Resizable = window.minimumSize() != window.maximumSize();
  facts.MinWidth = window.minimumWidth();
  facts.MinHeight = window.minimumHeight();
  facts.MaxWidth = window.maximumWidth() < QWIDGETSIZE_MAX ? window.maximumWidth() : 0;
  facts.MaxHeight = window.maximumHeight() < QWIDGETSIZE_MAX ? window.maximumHeight() : 0;
  // Only a window owned by another one may come back minimized.
  facts.MayMinimize = window.parentWidget() != nullptr;

  const velmora::TPlacement placement = velmora::PlaceWindow(stored, facts, monitors);
  // Qt scales fonts and widgets to each screen's density by itself; only the geometry is ours.
  window.setWindowState(Qt::WindowNoState);
  if (stored.empty()) {
    // Nothing stored: the designed size, and the place the desktop picks (a dialog centred on
    // its owner), since a fixed position would pin the window to a corner.
    window.resize(placement.Bounds.Width, placement.Bounds.Height);
    return;
  }
  window.setGeometry(placement.Bounds.Left, placement.Bounds.Top, placement.Bounds.Width,
                     placement.Bounds.Height);
  if (placement.State == velmora::TWindowState::Maximized)
    window.setWindowState(Qt::WindowMaximized);
  else if (placement.State == velmora::TWindowState::Minimized)
    window.setWindowState(Qt::WindowMinimized);
}

void SaveWindowPos(QWidget& window, velmora::TIniFile* store, const QString& name) {
  const QString valueName = NameFor(window, name);
  // A window that was never shown has no place of its own to keep.
  if (valueName.isEmpty() || !window.windowHandle()) return;
  StoreOr(store).WriteString(velmora::ScreenConfigSection(CurrentMonitors()), ValueName(valueName),
                             WindowPosStr(window));
}

}  // namespace quorrin
