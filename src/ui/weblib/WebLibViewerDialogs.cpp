// The page's menus, message dialogs, popovers, file and font choosers and fixture chooser.
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <algorithm>
#include <climits>

#include "AsyncItem.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "FixtureResource.h"
#include "GDTFHelpers.h"
#include "HelpExtensions.h"
#include "ModalAnswer.h"
#include "NumberNotations.h"
#include "PendingStore.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"
#include "WebLibChoosers.h"
#include "WebLibMenus.h"
#include "WebLibPopovers.h"
#include "WebLibPresenter.h"
#include "WebLibRequest.h"
#include "WebLibViewer.h"
#include "help/HelpPages.h"
#include "help/HelpPopover.h"
#include "popovers/VSScriptWindow.h"

namespace {
QString PayloadText(const QJsonObject& payload, const char* key, const QString& fallback = QString()) {
  const QJsonValue value = payload.value(QLatin1String(key));
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  return fallback;
}

qint64 PayloadInteger(const QJsonObject& payload, const char* key, qint64 fallback) {
  const QJsonValue value = payload.value(QLatin1String(key));
  if (value.isDouble()) return StringConversions::BoundedInteger(value.toDouble());
  if (value.isString()) {
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    if (ok) return number;
  }
  return fallback;
}

int Clamped(qint64 value, int low, int high) { return int(std::clamp<qint64>(value, low, high)); }

MessageDialog::Icon DialogIcon(qint64 kind) {
  switch (kind) {
    case 1:
      return MessageDialog::Icon::Caution;
    case 2:
      return MessageDialog::Icon::Note;
    case 3:
      return MessageDialog::Icon::Question;
    case 4:
      return MessageDialog::Icon::Stop;
    default:
      return MessageDialog::Icon::None;
  }
}

// "handleChooseFixture" carries the identifier in hexadecimal without leading zeros.
QString FixtureReply(quint32 uuid) { return QString::number(uuid, 16).toUpper(); }
}  // namespace

WebLibViewer::Reply WebLibViewer::DisplayPopupMenu(qint64 x, qint64 y, const QJsonValue& menu) {
  std::unique_ptr<QMenu> built;
  try {
    built = WebLibMenus::Build(menu, devicePixelRatioF());
  } catch (const std::exception&) {
    return Reply::Failed(QStringLiteral("An error occurred in WebLibViewer.DisplayPopupMenu"));
  }
  std::optional<QPoint> at;
  if (!(x == -1 && y == -1)) at = QPoint(Clamped(x, INT_MIN, INT_MAX), Clamped(y, INT_MIN, INT_MAX));
  const std::optional<QAction*> answer =
      ModalAnswer::About(this, [&] { return WebLibPresenter::Active().PopUp(*built, at); });
  if (!answer) return Reply::Ok();
  QAction* chosen = *answer;
  if (!chosen) {
    SendMessage(QStringLiteral("handleContextMenuCancelled"));
    return Reply::Ok();
  }
  const QString value = WebLibMenus::ChosenValue(*chosen);
  SendMessage(QStringLiteral("handleContextMenuSelection"), {value});
  return Reply::Ok(value);
}

WebLibViewer::Reply WebLibViewer::DisplayDialog(qint64 type, const QJsonValue& payloadValue,
                                                const QJsonValue& context) {
  if (!payloadValue.isObject())
    return Reply::Failed(QStringLiteral("Error occurred while parsing JSON dialog data from WebLib"));
  const QJsonObject payload = payloadValue.toObject();
  if (!DialogPresenter::Current()) return Reply::Failed(QStringLiteral("No message dialog can be shown here."));
  const QString action = PayloadText(payload, "actionButton", QStringLiteral("OK"));
  const QString cancel = PayloadText(payload, "cancelButton");
  const QString alternate = PayloadText(payload, "altButton");
  bool cut = false;
  const auto shown = [&cut](const QString& text, qsizetype longest) {
    cut = cut || text.size() > longest;
    return StringExtensions::CutText(text, longest);
  };
  MessageDialog dialog;
  dialog.icon = DialogIcon(type);
  dialog.message = shown(PayloadText(payload, "message"), kLongestDialogMessage);
  dialog.explanation = shown(PayloadText(payload, "explanation"), kLongestDialogExplanation);
  dialog.actionCaption = shown(action, kLongestDialogCaption);
  dialog.cancelVisible = payload.contains(QLatin1String("cancelButton"));
  dialog.cancelCaption = shown(cancel, kLongestDialogCaption);
  dialog.alternateVisible = payload.contains(QLatin1String("altButton"));
  dialog.alternateCaption = shown(alternate, kLongestDialogCaption);
  if (cut)
    dialog.explanation += (dialog.explanation.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                          QStringLiteral("(The page's text is longer: the rest is not shown.)");
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer) return Reply::Ok();
  const DialogPresenter::Button pressed = *answer;
  // The page hears its own caption, whole.
  const QString caption = pressed == DialogPresenter::Button::Cancel      ? cancel
                          : pressed == DialogPresenter::Button::Alternate ? alternate
                                                                          : action;
  SendMessage(QStringLiteral("handleDialogResult"), {WebLibRequest::ContextText(context), caption});
  return Reply::Ok(caption);
}

WebLibViewer::Reply WebLibViewer::DisplayPopover(qint64 type, const QJsonValue& payloadValue,
                                                 const QJsonValue& context) {
  if (!payloadValue.isObject())
    return Reply::Failed(QStringLiteral("Error occurred while parsing JSON popover data from WebLib"));
  if (type != 1 && type != 2)
    return Reply::Failed(QStringLiteral("Received popover message from WebLib with invalid 'type' parameter"));
  const QJsonObject payload = payloadValue.toObject();
  // The anchor point lies on the viewer: one beyond its edges is moved onto them.
  const QPoint local(Clamped(PayloadInteger(payload, "x", 0), 0, width()),
                     Clamped(PayloadInteger(payload, "y", 0), 0, height()));
  const QPoint anchor = mapToGlobal(local);
  const WebLibPopovers::Side side = WebLibPopovers::SideOf(PayloadText(payload, "location", QStringLiteral("bottom")));
  const QRect room = screen() ? screen()->availableGeometry() : QRect();
  const QString contextText = WebLibRequest::ContextText(context);
  QPointer<WebLibViewer> self(this);
  const QString scriptText = PayloadText(payload, "script");
  if (type == 1 && scriptText.size() > kLongestPopoverScript)
    return Reply::Failed(QStringLiteral("The script is longer than the %1 characters the script popover edits.")
                             .arg(kLongestPopoverScript));
  if (type == 1) {
    const QJsonValue enableTest = payload.value(QLatin1String("enableTest"));
    // No tester is attached: the page offers none. Losing activation commits, as every popover of
    // the program does.
    auto* popover = new VSScriptWindow(this, scriptText, enableTest.isBool() && enableTest.toBool(), local.x(),
                                       local.y(), -1, 0, false, contextText);
    connect(popover, &VSScriptWindow::ChangeScript, this, [self, popover](const QString& script) {
      QString text = script;
      text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
      if (self) self->SendMessage(QStringLiteral("handlePopoverDidClose"), {popover->userData.toString(), text});
    });
    connect(popover, &VSScriptWindow::Closing, this, [self, popover] {
      if (self)
        self->SendMessage(QStringLiteral("handlePopoverDidClose"),
                          {popover->userData.toString(), QStringLiteral("-1")});
    });
    if (side != WebLibPopovers::Side::Bottom)
      popover->move(WebLibPopovers::Placement(anchor, popover->size(), side, room));
    popover->ShowPopover();
  } else {
    HelpPopoverHelper& help = HelpPopoverHelper::Instance();
    help.hide();
    help.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    WebLibPopovers::CloseOnDeactivation(help);
    help.resize(Clamped(PayloadInteger(payload, "width", 300), 64, 4000),
                Clamped(PayloadInteger(payload, "height", 90), 64, 4000));
    help.userData = contextText;
    help.LoadPage(HelpExtensions::HelpTextTemplate(
        StringExtensions::CutText(PayloadText(payload, "content"), kLongestPopoverContent)));
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&help, &HelpPopoverHelper::DidClose, this, [self, connection, helper = &help] {
      QObject::disconnect(*connection);
      if (self) self->SendMessage(QStringLiteral("handlePopoverDidClose"), {helper->userData});
    });
    help.move(WebLibPopovers::Placement(anchor, help.size(), side, room));
    help.show();
  }
  SendMessage(QStringLiteral("handlePopoverDidOpen"));
  return Reply::Ok();
}

WebLibViewer::Reply WebLibViewer::DoChooseFile(const QString& context, const QString& kind) {
  const WebLibChoosers::FileKind fileKind = WebLibChoosers::KindFor(kind);
  const QString folder =
      fileKind.fontsFolder ? QStandardPaths::writableLocation(QStandardPaths::FontsLocation) : QString();
  const std::optional<std::optional<QString>> answer = ModalAnswer::About(
      this, [&] { return WebLibPresenter::Active().ChooseFile(fileKind.title, fileKind.nameFilters, folder); });
  if (!answer) return Reply::Ok();
  const std::optional<QString>& chosen = *answer;
  if (!chosen) {
    SendMessage(QStringLiteral("handleChooseFile"), {context, QStringLiteral("NONE")});
    return Reply::Ok();
  }
  QFile file(*chosen);
  const QString name = QFileInfo(*chosen).fileName();
  if (!file.open(QIODevice::ReadOnly))
    return Reply::Failed(QStringLiteral("\"%1\" could not be read: %2").arg(name, file.errorString()));
  if (file.size() > WebLibChoosers::kMaxFileBytes)
    return Reply::Failed(QStringLiteral("\"%1\" is too large: at most %2 MB can be used.")
                             .arg(name)
                             .arg(WebLibChoosers::kMaxFileBytes >> 20));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return Reply::Failed(QStringLiteral("\"%1\" could not be read: %2").arg(name, file.errorString()));
  SendMessage(QStringLiteral("handleChooseFile"), {context, name, QString::fromLatin1(bytes.toBase64())});
  return Reply::Ok();
}

WebLibViewer::Reply WebLibViewer::DoGetFontList(const QString& context) {
  SendMessage(QStringLiteral("handleGetFonts"), {context, WebLibChoosers::FontListText(QFontDatabase::families())});
  return Reply::Ok();
}

WebLibViewer::Reply WebLibViewer::ChooseFixture() {
  QPointer<WebLibViewer> self(this);
  const std::optional<bool> offered = ModalAnswer::About(this, [&] {
    return WebLibPresenter::Active().ChooseFixture([self](const DMXMode& mode) {
      if (self) self->AddFixture(mode);
    });
  });
  if (offered == false) return Reply::Failed(QStringLiteral("The fixture library is not available here."));
  return Reply::Ok();
}

std::shared_ptr<PendingStore> WebLibViewer::BeginWrite(EditorWindow& window, const QString& failureMessage) {
  const std::shared_ptr<PendingStore> pending = window.BeginStore(failureMessage);
  pending->setRefusalEnd(QStringLiteral("The web page that asked for it was told so."));
  return pending;
}

void WebLibViewer::AddFixture(const DMXMode& mode) {
  EditorWindow* window = editorWindow();
  FixtureResourceManager* fixtures = window ? window->fixtures() : nullptr;
  const QString reply = QStringLiteral("handleChooseFixture");
  if (!fixtures || !fixtures->IsValid()) {
    SendMessage(reply,
                {QStringLiteral("{\"error\":\"The show's fixture list is not loaded yet; try again in a moment.\"}")});
    return;
  }
  if (const std::shared_ptr<FixtureResource> present = fixtures->FixtureWithUUID(mode.uuid)) {
    SendMessage(reply, {FixtureReply(present->uuid)});
    return;
  }
  QStringList problems;
  auto profile = std::make_shared<FixtureResource>(*window);
  const QString hex = StringConversions::Hex32(mode.uuid);
  profile->directory = QStringLiteral("fixtures/") + hex + QLatin1Char('/');
  profile->resName = hex;
  profile->uuid = mode.uuid;
  try {
    profile->json = GDTFHelpers::MakeJSONFromDMXMode(mode, &problems);
  } catch (const std::exception& error) {
    SendMessage(
        reply,
        {QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                                      QStringLiteral("The fixture description could not be made: ") +
                                                          QString::fromUtf8(error.what())}})
                               .toJson(QJsonDocument::Compact))});
    return;
  }
  profile->sourceDirectory = mode.fixtureDefinition ? mode.fixtureDefinition->directory : QString();
  profile->mediaList = GDTFHelpers::gGDTFMediaList;
  // Every write reports here: a profile that did not reach the show is neither announced to the
  // controller nor handed to the page.
  auto failures = std::make_shared<QStringList>();
  // The first error number among them, which the window's store answers with.
  auto failure = std::make_shared<qint64>(AsyncItem::kResultSuccess);
  auto noteFailure = [failures, failure](const QString& path, qint64 result) {
    if (result == AsyncItem::kResultSuccess) return;
    failures->append(QStringLiteral("%1 (error %2)").arg(path).arg(result));
    if (*failure == AsyncItem::kResultSuccess) *failure = result;
  };
  const QString name =
      mode.fixtureDefinition ? mode.fixtureDefinition->name + QStringLiteral(", ") + mode.name : mode.name;
  const std::shared_ptr<PendingStore> pending =
      BeginWrite(*window, QStringLiteral("The fixture profile ") + StringExtensions::InQuotes(name) +
                              QStringLiteral(" could not be stored."));
  profile->storeDelegate = [noteFailure](const QString& path, qint64 result, const QVariant&) {
    noteFailure(path, result);
  };
  window->AsyncAdd(AsyncItem::CreateDirectory(
      profile->directory,
      [noteFailure](const QString& path, const QVariant&, qint64 result) { noteFailure(path, result); }, QVariant()));
  fixtures->AddResource(profile, true);
  if (profile->Touched()) {
    failures->append(QStringLiteral("%1profile.cfg (the profile could not be made)").arg(profile->directory));
    *failure = AsyncItem::kResultFailedWithoutCode;
  }
  QPointer<WebLibViewer> self(this);
  window->AsyncAdd(AsyncItem::Callback(
      [self, window, failures, failure, pending, profile, uuid = mode.uuid](const QVariant&) {
        if (failures->isEmpty()) {
          pending->Answer(AsyncItem::kResultSuccess, false);
        } else {
          // Half a profile is worse than none: the folder goes again, and the
          // window tells the refusal once it has.
          const qint64 result = *failure;
          const QString detail = QStringLiteral("Not written: ") + failures->join(QStringLiteral(", ")) + u'.';
          profile->deleteDone = [pending, result, detail](qint64) { pending->Answer(result, false, detail); };
          if (FixtureResourceManager* list = window->fixtures())
            list->RemoveResource(profile);
          else
            pending->Answer(result, false, detail);
        }
        if (self) self->FixtureStored(uuid, *failures);
      },
      QVariant()));
}

void WebLibViewer::FixtureStored(quint32 uuid, const QStringList& failures) {
  const QString reply = QStringLiteral("handleChooseFixture");
  if (!failures.isEmpty()) {
    SendMessage(
        reply,
        {QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                                      QStringLiteral("The fixture profile could not be stored: ") +
                                                          failures.join(QStringLiteral(", "))}})
                               .toJson(QJsonDocument::Compact))});
    return;
  }
  if (EditorWindow* window = editorWindow()) window->SendTalvic(QStringLiteral("LOAD PATCH"));
  SendMessage(reply, {FixtureReply(uuid)});
}
