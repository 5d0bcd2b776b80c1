#include "menus/TextFieldEditing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
// What the Edit items do to one kind of field, and when each can.
struct TextFieldOperations {
  std::function<bool()> canUndo, hasSelection, readOnly, canPaste, isEmpty, isPassword;
  std::function<void()> undo, cut, copy, paste, clear, selectAll;
};

bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

template <typename Edit>
TextFieldOperations RichOperations(Edit* field) {
  TextFieldOperations o;
  o.canUndo = [field] { return field->document()->isUndoAvailable(); };
  o.hasSelection = [field] { return field->textCursor().hasSelection(); };
  o.readOnly = [field] { return field->isReadOnly(); };
  o.canPaste = [field] { return field->canPaste(); };
  o.isEmpty = [field] { return field->document()->isEmpty(); };
  o.isPassword = [] { return false; };
  o.undo = [field] { field->undo(); };
  o.cut = [field] { field->cut(); };
  o.copy = [field] { field->copy(); };
  o.paste = [field] { field->paste(); };
  o.clear = [field] { field->textCursor().removeSelectedText(); };
  o.selectAll = [field] { field->selectAll(); };
  return o;
}

TextFieldOperations LineOperations(QLineEdit* field) {
  TextFieldOperations o;
  o.canUndo = [field] { return field->isUndoAvailable(); };
  o.hasSelection = [field] { return field->hasSelectedText(); };
  o.readOnly = [field] { return field->isReadOnly(); };
  o.canPaste = [] { return ClipboardHasText(); };
  o.isEmpty = [field] { return field->text().isEmpty(); };
  o.isPassword = [field] { return field->echoMode() != QLineEdit::Normal; };
  o.undo = [field] { field->undo(); };
  o.cut = [field] { field->cut(); };
  o.copy = [field] { field->copy(); };
  o.paste = [field] { field->paste(); };
  o.clear = [field] { field->del(); };
  o.selectAll = [field] { field->selectAll(); };
  return o;
}

void RouteOperations(QWidget* field, const TextFieldOperations& o) {
  const auto can = [o](const QString& item) {
    if (item == QLatin1String("EditUndo")) return !o.readOnly() && o.canUndo();
    if (item == QLatin1String("EditCut") || item == QLatin1String("EditClear"))
      return !o.readOnly() && o.hasSelection() && (item == QLatin1String("EditClear") || !o.isPassword());
    if (item == QLatin1String("EditCopy")) return o.hasSelection() && !o.isPassword();
    if (item == QLatin1String("EditPaste")) return !o.readOnly() && o.canPaste();
    return !o.isEmpty();  // EditSelectAll
  };
  const QList<std::pair<const char*, std::function<void()>>> items = {
      {"EditUndo", o.undo},   {"EditCut", o.cut},     {"EditCopy", o.copy},
      {"EditPaste", o.paste}, {"EditClear", o.clear}, {"EditSelectAll", o.selectAll},
  };
  for (const auto& [name, run] : items) {
    const QString item = QString::fromLatin1(name);
    // The field answers its items even when it cannot act, so that nothing behind it acts instead.
    MenuDispatcher::AddHandler(field, item, [can, item, run = run] {
      if (can(item)) run();
      return true;
    });
  }
  MenuDispatcher::SetMenuBarSelected(field, [can, items] {
    for (const auto& entry : items) {
      const QString item = QString::fromLatin1(entry.first);
      if (QAction* action = MainMenuBar::Item(item)) action->setEnabled(can(item));
    }
  });
}

constexpr const char* kTextFieldRouted = "textFieldEditingRouted";
}  // namespace

void TextFieldEditing::Route(QWidget* widget) {
  if (!widget || widget->property(kTextFieldRouted).toBool()) return;
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    RouteOperations(line, LineOperations(line));
  } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
    RouteOperations(text, RichOperations(text));
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    RouteOperations(plain, RichOperations(plain));
  } else {
    return;
  }
  widget->setProperty(kTextFieldRouted, true);
}

void TextFieldEditing::FollowFocus() {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  static QPointer<QApplication> followed;
  if (!application || followed == application) return;
  followed = application;
  QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) { Route(now); });
  Route(QApplication::focusWidget());
}
