#pragma once
// The page's named requests, checked and taken apart before any handler runs: which request a
// name is, whether it carries the one JSON parameter it must, and the keys each reads, with their
// defaults. A request that fails here reaches no handler; its error line says why.
#include <QJsonValue>
#include <QString>
#include <QVariantList>
#include <optional>

namespace WebLibRequest {

enum class Kind {
  Popover,
  PopupMenu,
  DisplayDialog,
  ZoomIn,
  ZoomOut,
  CreateDirectory,
  SaveFile,
  LoadFile,
  DeleteFile,
  GetDirectory,
  ChooseFixture,
  ChooseFile,
  GetFonts,
  NavigateTo,
  // Any other name: the hosting panel's own message.
  Panel,
};

struct Request {
  Kind kind = Kind::Panel;
  QString name;
  // The page's context, handed back first in every later reply: the "uuid" value as sent
  // ("" when absent).
  QJsonValue uuid = QString();
  // "type": the popover or dialog kind; "payload": its object.
  qint64 type = 0;
  QJsonValue payload;
  // "popupMenu": the position and the entry list.
  qint64 x = 0;
  qint64 y = 0;
  QJsonValue menu;
  // File requests: "path" and, for "saveFile", the Base64 "data".
  QString path;
  QString data;
  // "chooseFile": the kind of file ("type" as text).
  QString fileKind;
  // "navigateTo": "destination".
  QString destination;
  // A panel message: the parsed parameter (object or list), or null without exactly one.
  QJsonValue message;
};

// A request taken apart, or the line that says why it was refused (with the JSON reader's
// reason when it refused the parameter's text).
struct Parsed {
  std::optional<Request> request;
  QString error;
};

// The request table. Names compare exactly, as the page writes them.
Kind KindOf(const QString& name);

// Checks and reads one request. A parameter is the JSON text of an object (an object handed
// over already parsed is taken as well); a text longer than any the page sends for the request
// (2 MB, a file's data more) is refused unread.
Parsed Parse(const QString& name, const QVariantList& params);

// The context as the replies carry it: text as is, a number in decimal, an object or list as
// its JSON text.
QString ContextText(const QJsonValue& uuid);

}  // namespace WebLibRequest
