#pragma once
// Where the web library page comes from: its own address scheme, "vestro-weblib://page/", served
// from the page's folder of the program's resources and from nowhere else. The page is no local
// file, so it may read no file address, and its viewer stops every request for another scheme: a
// subverted page reaches nothing but its own folder.
#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QWebEnginePage;
class QWebEngineProfile;

namespace WebLibScheme {
inline constexpr char kScheme[] = "vestro-weblib";
inline constexpr char kHost[] = "page";

// Serves the page's files to the profile's views; installed once per profile.
void Install(QWebEngineProfile& profile);
// Stops every request of the page's that is not for its own scheme.
void Confine(QWebEnginePage& page);

// The file of the page's folder an address of the scheme names, or nothing for any address that
// leads elsewhere (another host, a path out of the folder, a link out of it, no such file).
QString FileFor(const QUrl& address, const QString& pageFolder);
}  // namespace WebLibScheme
