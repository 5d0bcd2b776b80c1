#include "updates/MessageOfTheDay.h"

#include <QStringList>

#include "PreferencesModule.h"
#include "updates/MOTDWindow.h"

namespace MessageOfTheDay {
namespace {
QString StoredList() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->StringValue(QLatin1String(kHiddenURLsKey), QString()) : QString();
}

QWidget* Open(const QString& url, const QString& title) {
  auto* window = new MOTDWindow(url, title);
  window->show();
  return window;
}
}  // namespace

bool IsHidden(const QString& hiddenList, const QString& url) {
  if (url.isEmpty()) return false;
  const QStringList hidden = hiddenList.split(u',', Qt::SkipEmptyParts);
  return hidden.contains(url, Qt::CaseInsensitive);
}

QString WithHidden(const QString& hiddenList, const QString& url) {
  if (url.isEmpty() || IsHidden(hiddenList, url)) return hiddenList;
  return hiddenList.isEmpty() ? url : url + u',' + hiddenList;
}

QWidget* ShowAfterCheck(const QString& url, const QString& title) {
  if (url.isEmpty() || IsHidden(StoredList(), url)) return nullptr;
  return Open(url, title);
}

QWidget* ShowOnRequest(const QString& url, const QString& title) {
  if (url.isEmpty()) return nullptr;
  return Open(url, title);
}
}  // namespace MessageOfTheDay
