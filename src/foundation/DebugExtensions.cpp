#include "DebugExtensions.h"

#include <QCoreApplication>
#include <utility>

#include "DialogPresenter.h"
#include "RuntimeException.h"

namespace {
DebugExtensions::LogSink& Sink() {
  static DebugExtensions::LogSink sink;
  return sink;
}

bool& RaiseOnNo() {
#ifdef NDEBUG
  static bool raises = false;
#else
  static bool raises = true;
#endif
  return raises;
}
}  // namespace

void DebugExtensions::Log(const QString& message) {
  if (Sink()) Sink()(message);
}

DebugExtensions::LogSink DebugExtensions::SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void DebugExtensions::Assert(bool condition, const QString& message) {
  if (condition) return;
  Log(message.isEmpty() ? QStringLiteral("Assertion Failed") : QStringLiteral("Assertion Failed: ") + message);

  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Assertion Failed");
  dialog.explanation = message;
  dialog.actionCaption = QStringLiteral("Yes");
  dialog.cancelVisible = true;
  dialog.cancelCaption = QStringLiteral("No");

  if (!DialogPresenter::Current()) throw RuntimeException(QStringLiteral("No dialog presenter is installed"));
  // Nothing but the application is acted on after the answer.
  if (DialogPresenter::AskAbout(QCoreApplication::instance(), dialog) == DialogPresenter::Button::Action) return;
  if (RaiseOnNo()) throw RuntimeException(message, -1);
}

void DebugExtensions::Assert(const QString& message) { Assert(false, message); }

bool DebugExtensions::RaisesOnNo() { return RaiseOnNo(); }

bool DebugExtensions::SetRaisesOnNo(bool raises) { return std::exchange(RaiseOnNo(), raises); }
