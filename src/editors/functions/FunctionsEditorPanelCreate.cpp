// Creating, duplicating and deleting functions and event handlers, and inserting calls from the
// function picker.
#include <QTextCursor>

#include "DialogPresenter.h"
#include "DisclosureListBox.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "FunctionHelpPage.h"
#include "FunctionResource.h"
#include "FunctionTexts.h"
#include "FunctionsAddEventWindow.h"
#include "FunctionsEditorPanel.h"
#include "OptionKey.h"
#include "PendingStore.h"
#include "StringHelpers.h"
#include "base/SuperTextArea.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "editor/DuplicateWindow.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"
#include "panels/EditorWindowWidget.h"
#include "transport/ListenerErrors.h"

void FunctionsEditorPanel::NewButton_Action() {
  if (mEventMode) {
    CreateNewEvent();
  } else {
    CreateNewFunction(0);
  }
}

bool FunctionsEditorPanel::RefuseNewWhileListing() {
  FunctionResourceManager* manager = mResourceManager();
  if (!manager || manager->IsValid()) return false;
  const QString kind = mEventMode ? QStringLiteral("event handler") : QStringLiteral("function");
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = QStringLiteral("No name is known to be free for a new %1.").arg(kind);
  dialog.explanation = RecordRoad::StillListingWhy(manager->directory(), kind);
  // The last listing failed: nothing is on its way to wait for, so the folder is listed again.
  if (!manager->Listing()) {
    dialog.explanation = QStringLiteral("The folder %1 could not be listed; it is being listed again: make the new %2 "
                                        "once its list has come.")
                             .arg(StringExtensions::InQuotes(manager->directory()), kind);
    manager->Refresh();
  }
  DialogPresenter::AskAbout(this, dialog);
  return true;
}

void FunctionsEditorPanel::CreateNewFunction(qint64 kind) {
  FunctionResourceManager* manager = mResourceManager();
  if (!manager || RefuseNewWhileListing()) return;
  if (touched()) ApplyChanges();
  const QString base = kind > 0 ? QStringLiteral("Example") : QStringLiteral("Untitled");
  QString candidate = base;
  for (qint64 counter = 2; DoesFunctionNameExist(QString(), candidate, -1); ++counter)
    candidate = base + QString::number(counter);
  const auto function = std::dynamic_pointer_cast<FunctionResource>(
      manager->CreateResource(candidate + QStringLiteral(".code"), QDateTime(), 0, false));
  if (!function) return;
  // A new handler made here has no class: it is a function of the handlers' folder.
  function->className.clear();
  function->resName = candidate;
  function->name = candidate;
  if (kind == 1 || kind == 2) {
    const FunctionTexts::Example example = FunctionTexts::ExampleFunction(kind);
    function->language = example.language;
    function->code = example.code;
    function->parameters = example.parameters;
  }
  manager->AddResource(function, false);
  setTouched(true);
  const qint64 row = RowWithResource(function.get());
  if (row < 0) return;
  mList->setSelectedRow(row);
  DisplayFunction(function);
  setTouched(true);
  EditCell(row, 0);
}

void FunctionsEditorPanel::CreateNewEvent() {
  // The picker belongs to the window's widget and goes with it.
  if (!WindowWidget()) return;
  auto* picker = new FunctionsAddEventWindow(*editorWindow(), true);
  connect(picker, &FunctionsAddEventWindow::AddEventHandler, this, &FunctionsEditorPanel::AddEventHandler);
  connect(picker, &FunctionsAddEventWindow::AddText, this, &FunctionsEditorPanel::AddText);
  picker->ShowOver(this);
}

void FunctionsEditorPanel::AddEventHandler(const nlohmann::ordered_json& entry, const QString& owner) {
  FunctionResourceManager* manager = mResourceManager();
  if (!manager || RefuseNewWhileListing()) return;
  if (touched()) ApplyChanges();
  const QString name = FunctionHelpPage::EntryText(entry, "name", QStringLiteral("?"));
  // The names come from the plugin's files: one that could lead the file out of "handlers/" is
  // refused.
  if (!FunctionTexts::IsSafeFileNamePart(name) || (!owner.isEmpty() && !FunctionTexts::IsSafeFileNamePart(owner))) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("The event handler cannot be added.");
    dialog.explanation = QStringLiteral("Its name, ") +
                         StringExtensions::InQuotes(FunctionTexts::FullName(owner, name)) +
                         QStringLiteral(", cannot be the name of a file on the controller.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  // Class and name are kept apart whatever they hold; the file is named by both.
  const auto handler = std::dynamic_pointer_cast<FunctionResource>(
      manager->CreateResource(FunctionTexts::FullName(owner, name) + QStringLiteral(".code"), QDateTime(), 0, false));
  if (!handler) return;
  handler->className = owner;
  handler->name = name;
  handler->resName = FunctionTexts::FullName(owner, name);
  handler->parameters = FunctionHelpPage::EntryText(entry, "params");
  handler->returns = FunctionHelpPage::EntryText(entry, "returns");
  handler->code = FunctionHelpPage::EntryText(entry, "default");
  manager->AddResource(handler, false);
  const qint64 row = RowWithResource(handler.get());
  if (row < 0) return;
  mList->setSelectedRow(row);
  DisplayFunction(handler);
  mCodeField->setFocus();
  CheckTouched();
}

void FunctionsEditorPanel::DeleteFunction(const std::shared_ptr<FunctionResource>& function) {
  FunctionResourceManager* manager = mResourceManager();
  if (!function || !manager) return;
  if (!OptionKey::Held()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.title = QStringLiteral("Confirm Delete");
    dialog.message = QStringLiteral("Are you sure you want to remove the function ") +
                     StringExtensions::InQuotes(function->name) + u'?';
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  // The removal notice goes out once the file is gone; a function never stored has no file and
  // nothing to tell. The deletion is a store of the window's, which tells its refusal. Both name
  // the function as stored when the deletion came: a rename refused before then (the name found
  // taken) left it under the name before, and the name typed may be another client's function.
  EditorWindow* editor = editorWindow();
  // A file listed but never read is deleted all the same, under the name it was listed by.
  const std::shared_ptr<FunctionResource> stored =
      function->mOriginalResource() ? function->mOriginalResource()
                                    : (function->FilePath().isEmpty() ? nullptr : function);
  if (stored && editor) {
    const bool eventMode = mEventMode;
    const auto refusal = [eventMode](const FunctionResource& deleted) {
      return Named(eventMode, deleted.className, deleted.name) + QStringLiteral(" could not be deleted.");
    };
    const std::shared_ptr<PendingStore> pending = editor->BeginStore(refusal(*stored));
    pending->setRefusalEnd(QStringLiteral("It is listed again; delete it again to retry."));
    QPointer<FunctionsEditorPanel> self(this);
    const QPointer<Vestro> device = NoticeTarget();
    // What the user typed on it and had not stored as the deletion was asked for: a deletion not
    // answered in time may not have been made, and that work is not what the user agreed to lose.
    const bool heldEdits = function->Touched();
    // Its names stay taken until the deletion ends, whether the page is still there or not: one
    // not made lists it again.
    manager->DeletionAsked(function);
    const QPointer<EditorWindowHandle> target(editor->handle());
    // Held by the deletion until it ends (the function lets go of it as the deletion is queued).
    const QString name = Named(eventMode, stored->className, stored->name);
    function->deleteDone = [self, device, eventMode, refusal, pending, function, heldEdits, target, name](
                               qint64 answer, const FunctionResource* deleted) {
      // A file already gone (deleted by the controller before a time-out, or by another client)
      // is what the deletion was for: kept, the function would come back at the next store.
      const qint64 result = ListenerErrors::DeletionResult(answer);
      if (FunctionResourceManager* listed = ManagerOf(target ? &target->window() : nullptr, eventMode))
        listed->DeletionEnded(*function, result == 0);
      if (deleted && result == 0)
        SendNotice(device, FunctionTexts::RemovalNotice(eventMode, deleted->className, deleted->name));
      if (deleted) pending->setFailureMessage(refusal(*deleted));
      FunctionResourceManager* manager = result != 0 && self ? self->mResourceManager() : nullptr;
      // Refused, or not answered in time (whether the file is gone only a listing tells): the
      // function is listed again with its edits, held by the window as kept work, whatever that
      // listing finds.
      const bool kept = manager && heldEdits && !manager->List().contains(function) && function->Touched();
      if (kept) {
        self->HoldWhileKept(*pending, function);
        manager->AddResource(function, false);
        // Whether its file is gone the next listing tells: gone, the work stays as a function
        // never stored, whose store checks its name first, and the user hears why.
        manager->DecideAtListingAfter(function, [self, target, eventMode, name](const Resource&) {
          MessageDialog dialog;
          dialog.icon = MessageDialog::Icon::Caution;
          dialog.message = name + QStringLiteral(" was deleted on the controller.");
          dialog.explanation = QStringLiteral("Your changes to it are kept as a new %1: apply them to store it again.")
                                   .arg(eventMode ? QStringLiteral("event handler") : QStringLiteral("function"));
          const QObject* about = self ? static_cast<const QObject*>(self.data())
                                      : (target ? EditorWindowWidget(&target->window()) : nullptr);
          DialogPresenter::AskAbout(about, dialog);
        });
      }
      // The next listing brings back what is still on the controller.
      if (manager) manager->Refresh();
      pending->Answer(result, kept);
    };
  }
  manager->RemoveResource(function);
}

bool FunctionsEditorPanel::RefuseCopyOfUnread() {
  if (!mFunction->Unread()) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = VSResourceListBox::NotCopiedUnread(Named(mEventMode, mFunction->className, mFunction->name));
  DialogPresenter::AskAbout(this, dialog);
  return true;
}

void FunctionsEditorPanel::DuplicateShowDialog() {
  // Refused, nothing is copied, and nothing stored for it either.
  if (!mFunction || RefuseNewWhileListing() || RefuseCopyOfUnread()) return;
  ApplyChanges();
  DuplicateWindow* dialog = DuplicateWindow::AskedBy(WindowWidget());
  dialog->objectName = QStringLiteral("Function");
  // In event mode the copy keeps its class: only the handler's own name is asked for.
  dialog->oldName = mFunction->name;
  dialog->newName =
      FunctionTexts::DuplicateProposal(mFunction->name, [this, className = mFunction->className](const QString& name) {
        return DoesFunctionNameExist(className, name, -1);
      });
  connect(dialog, &DuplicateWindow::DuplicateByName, this,
          [this](DuplicateWindow*, const QString&, const QString& newName) { DuplicateFunction(newName); });
  dialog->open();
}

void FunctionsEditorPanel::DuplicateFunction(const QString& newName) {
  FunctionResourceManager* manager = mResourceManager();
  if (!mFunction || !manager) return;
  if (!FunctionTexts::IsValidName(newName)) {
    SystemBeep::Beep();
    return;
  }
  // Taken, also by a function whose rename on its way leaves it (refused, that store leaves the
  // function there): a copy under it would be a second record of one name. The sheet has gone, so
  // the user is told.
  if (DoesFunctionNameExist(mFunction->className, newName, -1)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = Named(mEventMode, mFunction->className, mFunction->name) + QStringLiteral(" was not copied.");
    dialog.explanation = QStringLiteral(
                             "%1 is the name of another %2, or a change of one still on its way may leave "
                             "it there: choose another name, or copy it again once that change has ended.")
                             .arg(StringExtensions::InQuotes(FunctionTexts::FullName(mFunction->className, newName)),
                                  mEventMode ? QStringLiteral("event handler") : QStringLiteral("function"));
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  const auto copy = std::dynamic_pointer_cast<FunctionResource>(mFunction->Clone());
  if (!copy) return;
  copy->setOriginalResource(nullptr);
  copy->name = newName;
  // A handler's file is named by its class and name; a class read from a file that could lead
  // out of the folder makes no copy.
  if (mEventMode && !copy->className.isEmpty() && !FunctionTexts::IsSafeFileNamePart(copy->className)) {
    SystemBeep::Beep();
    return;
  }
  copy->resName = mEventMode ? FunctionTexts::FullName(copy->className, newName) : newName;
  // Into the manager's cache at once, so that the next listing finds it known.
  manager->AddResource(copy, false);
  const QString className = copy->className;
  const bool eventMode = mEventMode;
  const QPointer<Vestro> device = NoticeTarget();
  const QPointer<FunctionsEditorPanel> self(this);
  const std::shared_ptr<PendingStore> pending = editorWindow()->BeginStore(StoreRefusal(eventMode, className, newName));
  // A refused copy stays listed, changed, for another Apply: work the window holds as not stored,
  // which a leave asks about.
  HoldWhileKept(*pending, copy);
  copy->Store([self, device, copy, className, newName, eventMode, pending, refused = RefusalAnswer(pending, copy)](
                  qint64 result, bool, const FunctionResource*, const QStringList&, const std::shared_ptr<Resource>&) {
    if (result != 0) {
      refused(result, NameCheckRefusal(eventMode, result));
      return;
    }
    SendNotice(device, FunctionTexts::ReloadNotice(eventMode, className, newName));
    pending->Answer(result);
    if (self) self->StoreTypedMeanwhile();
  });
}

// ---- Inserting a call ---------------------------------------------------------------------------

void FunctionsEditorPanel::OpenInsertFunctionDialog() {
  if (!WindowWidget() || !mFunction) return;
  auto* picker = new FunctionsAddEventWindow(*editorWindow(), false);
  connect(picker, &FunctionsAddEventWindow::AddFunction, this, &FunctionsEditorPanel::AddFunction);
  connect(picker, &FunctionsAddEventWindow::AddText, this, &FunctionsEditorPanel::AddText);
  picker->ShowOver(this);
}

void FunctionsEditorPanel::AddFunction(const nlohmann::ordered_json& entry, const QString& className) {
  if (!mFunction) return;
  AddText(FunctionTexts::InsertedCall(mFunction->language, className, entry));
}

void FunctionsEditorPanel::AddText(const QString& text) {
  if (!mFunction) return;
  // An ordinary edit: the code and the touched state follow through the field's own event.
  QTextCursor cursor = mCodeField->textCursor();
  cursor.insertText(text);
  mCodeField->setTextCursor(cursor);
  mCodeField->setFocus();
}
