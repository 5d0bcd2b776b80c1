#include "panels/VSConfigEditorPanel.h"

#include <QPointer>

#include "panels/ApplyRevertDelegate.h"
#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "transport/GuardedWebDAVListener.h"
#include "controller/Vestro.h"

namespace {
std::shared_ptr<ShowConfig> ParsedTree(const QByteArray& text, QString* error = nullptr) {
  auto tree = std::make_shared<ShowConfig>();
  if (!tree->AddDataToConfig(text)) {
    if (error) *error = tree->parseError();
    return nullptr;
  }
  return tree;
}
}  // namespace

VSConfigEditorPanel::VSConfigEditorPanel(QWidget* parent) : VSEditorPanel(parent) {}

void VSConfigEditorPanel::HandlePanelDidBecomeActive() {
  LoadConfig();
  PanelDidBecomeActive();
}

void VSConfigEditorPanel::LoadConfig() {
  // The guard drops a reply that arrives after the panel was closed.
  GuardedWebDAVListener* listener = GuardedWebDAVListener::Create(this, this);
  if (editorWindow() && editorWindow()->RequestLoadFile(path, listener, QVariant())) return;
  listener->Discard();
  DebugExtensions::Assert(QStringLiteral("Failed to load ") + path);
}

void VSConfigEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant&) {
  const QByteArray text = data.toByteArray();
  QString error;
  std::shared_ptr<ShowConfig> working = ParsedTree(text, &error);
  if (!working) {
    // Taking a tree that was read only in part would lose the rest of the file at the next
    // apply, so the panel keeps what it had.
    DebugExtensions::Log(QStringLiteral("Could not read %1: %2").arg(path, error));
    if (DialogPresenter* presenter = DialogPresenter::Current()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Caution;
      dialog.message = QStringLiteral("The file \"%1\" could not be read.").arg(path);
      dialog.explanation = error;
      presenter->ShowModal(dialog);
    }
    return;
  }
  config = working;
  configBackup = ParsedTree(text);
  CopyToFields(QVariant(), false);
}

void VSConfigEditorPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}
void VSConfigEditorPanel::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool,
                                                    const QVariant&) {}
void VSConfigEditorPanel::FILE_ReceiveError(qint64, const QString&, const QVariant&) {}

bool VSConfigEditorPanel::IsConfigTouched() const {
  if (!config || !configBackup) return false;
  return configBackup->StringValue(0) != config->StringValue(0);
}

void VSConfigEditorPanel::CheckTouched() { setTouched(IsConfigTouched()); }

void VSConfigEditorPanel::ApplyChanges() {
  if (!config || !touched()) return;
  CopyFromFields(QVariant());
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(this)) delegate->DoApply();
  if (!editorWindow()) {
    DebugExtensions::Log(QStringLiteral("Cannot store %1: the panel has no editor window").arg(path));
    return;
  }
  const QByteArray text = config->StringValue(0);
  // Both items may run after the panel was closed.
  QPointer<VSConfigEditorPanel> self(this);
  auto stored = std::make_shared<bool>(false);
  editorWindow()->AsyncAdd(AsyncItem::StoreFile(path, text, QVariant(),
                                                [self, stored, text](const QString&, qint64 result, const QVariant&) {
                                                  *stored = result == 0;
                                                  if (self) self->StoreFinished(text, result);
                                                }),
                           false);
  editorWindow()->AsyncAdd(AsyncItem::Callback(
                               [self, stored](const QVariant&) {
                                 if (self) self->StoreFinishedCallback(*stored);
                               },
                               QVariant()),
                           false);
}

void VSConfigEditorPanel::StoreFinished(const QByteArray& text, qint64 result) {
  if (result != 0) {
    // The device does not hold the edits: they stay unsaved and the backup keeps the old text.
    DebugExtensions::Log(QStringLiteral("Storing %1 failed with error %2").arg(path).arg(result));
    setTouched(true);
    return;
  }
  configBackup = ParsedTree(text);
  // Edits made while the store was under way keep the panel touched.
  CheckTouched();
  if (path.compare(QLatin1String("/show.cfg"), Qt::CaseInsensitive) == 0 && editorWindow())
    editorWindow()->UpdateShowConfig(text);
}

void VSConfigEditorPanel::StoreFinishedCallback(bool stored) {
  if (stored && vestro() && autoReloadConfig)
    vestro()->SendTalvic(QStringLiteral("LOAD CONFIG"), nullptr, QVariant(), -1);
}

void VSConfigEditorPanel::RevertConfig() {
  // Before any load there is no backup: the working tree stays absent, so nothing the device
  // never sent can be stored over its file.
  config = configBackup ? ParsedTree(configBackup->StringValue(0)) : nullptr;
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(this)) delegate->DoRevert();
  setTouched(false);
  CopyToFields(QVariant(), false);
}
