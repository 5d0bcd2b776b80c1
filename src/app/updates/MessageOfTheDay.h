#pragma once
// The message of the day: a page the update service announces, shown after a check unless the
// user hid its address, and again from the Help menu. Hidden addresses are kept in the preference
// MOTDHiddenURLs, newest first, joined by commas; an address counts as hidden only when it equals
// one of them (letter case ignored).
#include <QString>

class QWidget;

namespace MessageOfTheDay {
inline constexpr const char* kHiddenURLsKey = "MOTDHiddenURLs";

bool IsHidden(const QString& hiddenList, const QString& url);
// The list with the address put first; unchanged when it already holds it.
QString WithHidden(const QString& hiddenList, const QString& url);

// After a check: shows the announced page in a new window unless it is hidden. The window, or
// nullptr.
QWidget* ShowAfterCheck(const QString& url, const QString& title);
// From the Help menu: shows the announced page, hidden or not; nothing without an address.
QWidget* ShowOnRequest(const QString& url, const QString& title);
}  // namespace MessageOfTheDay
