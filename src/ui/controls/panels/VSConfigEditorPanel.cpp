#include "panels/VSConfigEditorPanel.h"

#include <QPointer>
#include <QTimer>
#include <iterator>

#include "AsyncItem.h"
#include "PendingStore.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "controller/Vestro.h"
#include "panels/ApplyRevertDelegate.h"
#include "transport/ListenerErrors.h"

namespace {
// A new tree holding a copy of `tree`; none for none.
std::shared_ptr<ShowConfig> Copy(const std::shared_ptr<ShowConfig>& tree) {
  if (!tree) return nullptr;
  auto copy = std::make_shared<ShowConfig>();
  copy->CopyFrom(*tree);
  return copy;
}
}  // namespace

VSConfigEditorPanel::VSConfigEditorPanel(QWidget* parent) : VSEditorPanel(parent) {}

void VSConfigEditorPanel::HandlePanelDidBecomeActive() {
  mActive = true;
  mLoadRetries = 0;
  ++mActivations;
  LoadConfig();
  PanelDidBecomeActive();
}

void VSConfigEditorPanel::NotifyPanelWillBecomeInactive() {
  mActive = false;
  VSEditorPanel::NotifyPanelWillBecomeInactive();
}

QString VSConfigEditorPanel::StoreFailureMessage() const {
  return QStringLiteral("The file \"%1\" could not be stored.").arg(path);
}

void VSConfigEditorPanel::LoadConfig() {
  if (!editorWindow()) {
    DebugExtensions::Assert(QStringLiteral("Failed to load ") + path);
    return;
  }
  // The load may finish after the panel was closed.
  QPointer<VSConfigEditorPanel> self(this);
  editorWindow()->AsyncAdd(AsyncItem::LoadFile(
      path,
      [self](const QString&, const QByteArray& data, const QVariant&, qint64 result) {
        if (self) self->LoadFinished(data, result);
      },
      QVariant()));
}

void VSConfigEditorPanel::LoadFinished(const QByteArray& text, qint64 result) {
  if (result == ListenerErrors::kRequestNotAccepted) {
    // Every connection to the controller was busy (pages walked quickly on a slow network): the
    // load is tried again while the page is shown, a little later each time, and only then told.
    if (mActive && mLoadRetries < qsizetype(std::size(kLoadRetryDelaysMs))) {
      // Only while the page stays shown: one shown again has loaded afresh.
      QTimer::singleShot(kLoadRetryDelaysMs[mLoadRetries++], this, [this, activation = mActivations] {
        if (mActive && activation == mActivations) LoadConfig();
      });
      return;
    }
    DebugExtensions::Log(QStringLiteral("Loading %1 could not start").arg(path));
    ShowUnreadable(QStringLiteral("The request could not start: every connection to the controller was busy. "
                                  "Choose the page again to try once more."));
    return;
  }
  mLoadRetries = 0;
  if (result != AsyncItem::kResultSuccess) {
    DebugExtensions::Log(QStringLiteral("Loading %1 failed with error %2").arg(path).arg(result));
    if (LoadNotTaken(result)) return;
    ShowUnreadable(QStringLiteral("The controller could not send it: %1.").arg(ListenerErrors::Reason(result)));
    return;
  }
  // Taking a tree that was read only in part would lose the rest of the file at the next apply,
  // so the panel keeps what it had.
  LibConfig::ParsedText<ShowConfig> parsed = LibConfig::ParseText<ShowConfig>(text, path);
  if (!parsed.tree) {
    if (LoadNotTaken(ListenerErrors::kCouldNotParse)) return;
    ShowUnreadable(parsed.error);
    return;
  }
  // Edits the device has not taken yet (a refused store, or typed while a store was under way)
  // are the user's: a load queued behind that store must not replace them.
  if (config && touched()) {
    DebugExtensions::Log(QStringLiteral("Loading %1 kept the page's pending edits").arg(path));
    return;
  }
  config = std::move(parsed.tree);
  configBackup = Copy(config);
  CopyToFields(QVariant(), false);
}

void VSConfigEditorPanel::ShowUnreadable(const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("The file \"%1\" could not be read.").arg(path);
  dialog.explanation = explanation;
  DialogPresenter::AskAbout(this, dialog);
}

bool VSConfigEditorPanel::IsConfigTouched() const {
  if (!config || !configBackup) return false;
  return !config->WritesSameTextAs(*configBackup);
}

void VSConfigEditorPanel::CheckTouched() { setTouched(IsConfigTouched() || mPageEdits); }

void VSConfigEditorPanel::SetPageEdits(bool holds) {
  mPageEdits = holds;
  CheckTouched();
}

void VSConfigEditorPanel::ApplyChanges() {
  if (!config || !touched()) return;
  CopyFromFields(QVariant());
  // The fields' edits are in the tree now, which is what goes to the store; the page takes them
  // as its originals, and only what it did not copy stays an edit.
  mPageEdits = !PageTookCopiedFields();
  // The same text already on its way (a page applied, then left) is not sent twice.
  if (mStoring && config->WritesSameTextAs(*mStoring)) return;
  // DoApply may ask a question, during which the page may be freed.
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(this);
      delegate && !ModalAnswer::About(this, [delegate] { delegate->DoApply(); }))
    return;
  // A panel the user can apply is shown in an editor window: without one the edits cannot go
  // anywhere, and that is said rather than dropped.
  if (!editorWindow()) {
    DebugExtensions::Assert(QStringLiteral("Cannot store %1: the panel has no editor window").arg(path));
    return;
  }
  // The tree as stored becomes the backup when the device takes it; edits made meanwhile go to
  // the working tree only.
  std::shared_ptr<ShowConfig> stored = Copy(config);
  mStoring = stored;
  const QByteArray text = stored->StringValue(0);
  // The panel may be gone before its store ends: the window's copy of the show's configuration,
  // the controller's reload and the report of a refusal follow the store whatever became of the
  // panel. The items run in the window's own queue, so the window outlives them.
  EditorWindow* window = editorWindow();
  const QString refusal = StoreFailureMessage();
  const bool showConfig = path.compare(QLatin1String("/show.cfg"), Qt::CaseInsensitive) == 0;
  QPointer<Vestro> device(vestro());
  const bool reloadWhenGone = autoReloadConfig;
  std::function<void(std::function<void()>)> afterStore = AfterStore();
  QPointer<VSConfigEditorPanel> self(this);
  auto succeeded = std::make_shared<bool>(false);
  const std::shared_ptr<PendingStore> pending = window->BeginStore(refusal);
  window->AsyncAdd(AsyncItem::StoreFile(
      path, text, QVariant(),
      [self, succeeded, stored, text, window, showConfig, pending](const QString&, qint64 result, const QVariant&) {
        *succeeded = result == 0;
        if (*succeeded && showConfig) window->UpdateShowConfig(text);
        const bool kept = self && self->mActive;
        if (self) self->StoreFinished(stored, result);
        pending->Answer(result, kept);
      }));
  window->AsyncAdd(AsyncItem::Callback(
      [self, succeeded, device, reloadWhenGone, afterStore](const QVariant&) {
        if (!*succeeded) return;
        // A panel still there decides when the store has finished.
        const bool reload = self ? self->autoReloadConfig : reloadWhenGone;
        auto reloadConfig = [reload, device] {
          if (reload && device) device->SendTalvic(QStringLiteral("LOAD CONFIG"), nullptr, QVariant(), -1);
        };
        if (afterStore)
          afterStore(reloadConfig);
        else
          reloadConfig();
      },
      QVariant()));
}

bool VSConfigEditorPanel::StorePendingEdits() {
  if (touched()) ApplyChanges();
  return true;
}

bool VSConfigEditorPanel::HasPendingEdits() const { return touched(); }

void VSConfigEditorPanel::StoreFinished(const std::shared_ptr<ShowConfig>& stored, qint64 result) {
  if (mStoring == stored) mStoring.reset();
  if (result != 0) {
    // The device does not hold the edits: they stay unsaved and the backup keeps the old text.
    setTouched(true);
    return;
  }
  configBackup = stored;
  // Edits made while the store was under way keep the panel touched.
  CheckTouched();
  Stored();
}

void VSConfigEditorPanel::RevertConfig() {
  // Before any load there is no backup: the working tree stays absent, so nothing the device
  // never sent can be stored over its file.
  config = Copy(configBackup);
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(this)) delegate->DoRevert();
  mPageEdits = false;
  setTouched(false);
  CopyToFields(QVariant(), false);
}
